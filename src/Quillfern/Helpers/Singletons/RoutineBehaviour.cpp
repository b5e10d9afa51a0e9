/*
 * Starts routines with the singleton as their owner, finding or making it first; the shorter
 * overload only supplies the current application.
 */
#include "Quillfern/Helpers/Singletons/RoutineBehaviour.h"

#include <utility>

#include "Quillfern/Helpers/Utils/CurrentApplication.h"

namespace Quillfern::Helpers::Singletons {

Engine::RoutineHandle RoutineBehaviour::Run(Engine::Routine routine) {
  return Run(Utils::CurrentApplication("RoutineBehaviour::Run"), std::move(routine));
}

Engine::RoutineHandle RoutineBehaviour::Run(Engine::Application& app, Engine::Routine routine) {
  RoutineBehaviour* instance = Instance(app);
  // Instance has already logged an error when it could find or make nothing.
  if (instance == nullptr) return {};
  return app.Routines().Start(instance, std::move(routine));
}

}  // namespace Quillfern::Helpers::Singletons
