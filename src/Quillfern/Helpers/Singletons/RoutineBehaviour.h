#pragma once
// Runs routines on an object that outlives scene loads, for work that must go on while the
// scenes change (a fetch, a save loop). The object is made the first time it is needed.
//
//   RoutineBehaviour::Run(FetchTables(balance));

#include "Engine/Application.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Routines/RoutineRunner.h"
#include "Quillfern/Helpers/Singletons/SingletonBehaviour.h"

namespace Quillfern::Helpers::Singletons {

class RoutineBehaviour final : public SingletonBehaviour<RoutineBehaviour> {
 public:
  // Starts the routine on the instance (its first part runs at once). A null handle when no
  // instance can be had (the application is quitting); the routine is then dropped.
  static Engine::RoutineHandle Run(Engine::Routine routine);
  static Engine::RoutineHandle Run(Engine::Application& app, Engine::Routine routine);
};

}  // namespace Quillfern::Helpers::Singletons
