#pragma once
// TutorialServices: the location services the scenarios read and steer, gathered in one place
// so a hand-built scene or a test can hand in its own. Construct fills it from the location
// scope; any member may be missing, and the part of a scenario that needs it then does nothing.

#include <memory>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Helpers/Reactive/ReadOnlyReactive.h"

namespace Game::Core::Controller {
class Balance;
}
namespace Game::Economy::Controller {
class ResourcesController;
}
namespace Game::Camera::Controller {
class CameraMoveController;
}
namespace Game::Tycoon::Controller {
class BuildingController;
class WorkersController;
}
namespace Game::Tycoon::Data {
class BuildingData;
class TycoonSlot;
}
namespace Game::Tutorial::Data {
class TutorialSlot;
}
namespace Game::Data {
class ProgressSlot;
}
namespace Engine::DI {
class Resolver;
}

namespace Game::Tutorial::Controller {

struct TutorialServices {
  // The battle's flags and its end of a battle (won or lost).
  Quillfern::Helpers::Reactive::ReactiveValue<bool>* AutoEnableStartBattleButton = nullptr;
  Quillfern::Helpers::Reactive::ReadOnlyReactive<bool>* IsWaveInProgress = nullptr;
  Engine::Event<bool>* OnBattleEndEvent = nullptr;
  Economy::Controller::ResourcesController* Resources = nullptr;
  Core::Controller::Balance* Balance = nullptr;
  // The storage's slots the scenarios read.
  Data::TutorialSlot* Tutorial = nullptr;
  Game::Data::ProgressSlot* Progress = nullptr;
  Tycoon::Data::TycoonSlot* Tycoon = nullptr;
  Camera::Controller::CameraMoveController* CameraMove = nullptr;
  // The location's workers; Construct leaves it to the scenario to find in the scene.
  Tycoon::Controller::WorkersController* Workers = nullptr;

  // The building's saved record in the tycoon slot, by the building's id; null when missing.
  std::shared_ptr<Tycoon::Data::BuildingData> BuildingDataOf(const Tycoon::Controller::BuildingController& building) const;

  // What the location scope offers.
  static TutorialServices From(Engine::DI::Resolver& resolver);
};

}  // namespace Game::Tutorial::Controller
