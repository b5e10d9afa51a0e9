#pragma once
// Whether the application is shutting down: no singleton is made from then on, so objects
// that reach for one while they are torn down do not bring it back.
//
// The flag is the application's own: it turns true when Application::Quitting is raised (for
// an application that has used any singleton by then, which every game does at start-up).

#include "Engine/Application.h"

namespace Quillfern::Helpers::Singletons {

class SingletonUtility {
 public:
  // For the thread's current application (false when there is none).
  static bool IsApplicationQuit();
  static bool IsApplicationQuit(Engine::Application& app);
  static void SetApplicationQuit(Engine::Application& app, bool value);
};

}  // namespace Quillfern::Helpers::Singletons
