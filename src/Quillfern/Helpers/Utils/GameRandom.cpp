/*
 * Hands out the generator by reference, so draws advance one shared sequence; the fallback lasts
 * as long as its thread.
 */
#include "Quillfern/Helpers/Utils/GameRandom.h"

#include "Engine/Application.h"

namespace Quillfern::Helpers::Utils {

Engine::Random& GameRandom() {
  if (Engine::Application* app = Engine::Application::Current()) return app->GetRandom();
  thread_local Engine::Random fallback;
  return fallback;
}

}  // namespace Quillfern::Helpers::Utils
