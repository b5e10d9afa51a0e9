/*
 * Reads and sets the quitting flag held in each application's registry. While it is set,
 * singletons are no longer created or loaded, though live ones are still returned.
 */
#include "Quillfern/Helpers/Singletons/SingletonUtility.h"

#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"

namespace Quillfern::Helpers::Singletons {

bool SingletonUtility::IsApplicationQuit() {
  Engine::Application* app = Engine::Application::Current();
  // No current application counts as not quitting.
  return app != nullptr && IsApplicationQuit(*app);
}

bool SingletonUtility::IsApplicationQuit(Engine::Application& app) {
  return SingletonRegistry::Of(app).IsApplicationQuit();
}

void SingletonUtility::SetApplicationQuit(Engine::Application& app, bool value) {
  SingletonRegistry::Of(app).SetApplicationQuit(value);
}

}  // namespace Quillfern::Helpers::Singletons
