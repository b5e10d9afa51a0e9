#include "Game/Cheats/Controller/CheatsController.h"

#include <fmt/format.h>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Transform.h"
#include "Engine/UI/Canvas.h"
#include "Game/Core/Controller/MainController.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"

namespace Game::Cheats::Controller {

const std::vector<std::string>& CheatsController::ResourceIds() {
  static const std::vector<std::string> ids{"coin", "wood", "potion", "book", "gem"};
  return ids;
}

const std::vector<int>& CheatsController::Amounts() {
  static const std::vector<int> amounts{10, 100, 1000};
  return amounts;
}

CheatsController::CheatsController(Engine::DI::Resolver& resolver)
    : CheatsController(Quillfern::TestingGameplay::QuillfernGameplayTestSuite::Instance(),
                       resolver.TryResolve<Core::Controller::MainController>(),
                       resolver.TryResolve<Economy::Controller::ResourcesController>()) {}

CheatsController::CheatsController(Quillfern::TestingGameplay::QuillfernGameplayTestSuite* suite,
                                   Core::Controller::MainController* main,
                                   Economy::Controller::ResourcesController* resources)
    : cheats(suite), mainController(main), resourcesController(resources), alive(std::make_shared<CheatsController*>(this)) {}

CheatsController::~CheatsController() = default;

void CheatsController::Register(const std::string& tab, const std::string& title,
                                void (*action)(CheatsController&, const std::string&, int), const std::string& id,
                                int amount) {
  std::weak_ptr<CheatsController*> owner = alive;
  // Start checked the suite; Register runs only from there.
  cheats->AddButton(tab, title, [owner, action, id, amount] {
    if (auto self = owner.lock()) action(**self, id, amount);
  });
}

void CheatsController::Start() {
  Quillfern::TestingGameplay::QuillfernGameplayTestSuite* suite = cheats.Get();
  if (suite == nullptr) return;
  suite->ClearTabButtonsInfo();
  if (auto* canvas = suite->GetTransform().Root().GetGameObject().GetComponentInChildren<Engine::UI::Canvas>(true)) {
    canvas->SetSortingOrder(ConsoleSortingOrder);
  }
  Register("Location", "Prev Location", [](CheatsController& self, const std::string&, int) {
    if (self.mainController != nullptr) self.mainController->LoadPrevLocation();
  });
  Register("Location", "Next Location", [](CheatsController& self, const std::string&, int) {
    if (self.mainController != nullptr) self.mainController->LoadNextLocation();
  });
  for (const std::string& id : ResourceIds()) {
    for (const int amount : Amounts()) {
      Register(
          "Resources", fmt::format("{0} +{1}", id, amount),
          [](CheatsController& self, const std::string& resource, int value) {
            if (self.resourcesController != nullptr) self.resourcesController->TryAddResource(resource, value);
          },
          id, amount);
    }
  }
  for (const std::string& id : ResourceIds()) {
    Register(
        "Resources", "Reset " + id,
        [](CheatsController& self, const std::string& resource, int) {
          if (self.resourcesController != nullptr) self.resourcesController->SetResource(resource, 0);
        },
        id);
  }
  // A console opened in an earlier location holds that location's callbacks until refreshed.
  suite->UpdateButtons();
}

}  // namespace Game::Cheats::Controller
