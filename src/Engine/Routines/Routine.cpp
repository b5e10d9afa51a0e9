#include "Engine/Routines/Routine.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
  // A nested routine hands control straight back to the one awaiting it; the started routine
  // stays suspended at its end, where the runner sees it is done.
  if (auto continuation = finished.promise().Continuation) return continuation;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) const noexcept {
  promise_type& child = Child.promise();
  child.Root = parent.promise().Root;
  child.Runner = parent.promise().Runner;
  child.Continuation = parent;
  return Child;
}

void Routine::NestedAwaiter::await_resume() const {
  if (Child && Child.promise().Exception) std::rethrow_exception(Child.promise().Exception);
}

}  // namespace Engine
