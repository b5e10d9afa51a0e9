#pragma once
// Runs the listeners of a control's event so that one that throws is logged (as an exception,
// tag UI, with the control as context) and goes no further: a faulty listener must not stop
// the state change or click that raised it.

#include <exception>
#include <string_view>
#include <utility>

#include "Engine/Core/Event.h"

namespace Engine {
class Object;
}

namespace Core::UI {

void LogListenerFailure(const Engine::Object& context, std::string_view what);

template <class F>
void RunGuarded(const Engine::Object& context, F&& action) {
  try {
    std::forward<F>(action)();
  } catch (const std::exception& failure) {
    LogListenerFailure(context, failure.what());
  } catch (...) {
    LogListenerFailure(context, "unknown exception");
  }
}

template <class... Args>
void RaiseGuarded(const Engine::Object& context, Engine::Event<Args...>& event, Args... args) {
  RunGuarded(context, [&] { event.Invoke(args...); });
}

}  // namespace Core::UI
