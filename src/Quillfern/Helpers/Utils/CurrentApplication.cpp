/*
 * Turns the thread's current application into a reference, so callers such as SingletonWrapper
 * need no null check of their own.
 */
#include "Quillfern/Helpers/Utils/CurrentApplication.h"

#include <stdexcept>
#include <string>

namespace Quillfern::Helpers::Utils {

Engine::Application& CurrentApplication(std::string_view who) {
  Engine::Application* app = Engine::Application::Current();
  if (app == nullptr) throw std::logic_error(std::string(who) + " needs a current Engine::Application on this thread");
  return *app;
}

}  // namespace Quillfern::Helpers::Utils
