#pragma once
// CheatsController: the location's cheat buttons in the developer console. One per location
// scope; at the scope's start, when the console exists, it empties the console's tabs, lifts
// the console's canvas over every game layer (sorting order ConsoleSortingOrder) and registers:
//
//   "Location":  Prev Location, Next Location (MainController's moves; a move past the first
//                or the last location does nothing);
//   "Resources": "<id> +<amount>" for coin, wood, potion, book, gem and the amounts 10, 100,
//                1000 each, then "Reset <id>" for the same ids (the amount set to 0).
//
// The buttons outlive this controller in the console until the next location registers its
// own; a button pressed in between finds the controller gone and does nothing.

#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/EntryPoints.h"
#include "Engine/Object/Ref.h"
#include "Quillfern/TestingGameplay/QuillfernGameplayTestSuite.h"

namespace Engine::DI {
class Resolver;
}
namespace Game::Core::Controller {
class MainController;
}
namespace Game::Economy::Controller {
class ResourcesController;
}

namespace Game::Cheats::Controller {

class CheatsController final : public Engine::DI::IStartable {
 public:
  static constexpr int ConsoleSortingOrder = 30000;
  static const std::vector<std::string>& ResourceIds();
  static const std::vector<int>& Amounts();

  // Takes the console's Instance now, and the MainController and ResourcesController of the
  // scope (either may be missing: its buttons then do nothing).
  explicit CheatsController(Engine::DI::Resolver& resolver);
  CheatsController(Quillfern::TestingGameplay::QuillfernGameplayTestSuite* suite,
                   Core::Controller::MainController* main, Economy::Controller::ResourcesController* resources);
  ~CheatsController() override;
  CheatsController(const CheatsController&) = delete;
  CheatsController& operator=(const CheatsController&) = delete;

  void Start() override;

 private:
  void Register(const std::string& tab, const std::string& title, void (*action)(CheatsController&, const std::string&, int),
                const std::string& id = {}, int amount = 0);

  Engine::Ref<Quillfern::TestingGameplay::QuillfernGameplayTestSuite> cheats;
  Core::Controller::MainController* mainController = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;
  // The buttons hold it weakly: once this controller is gone they do nothing.
  std::shared_ptr<CheatsController*> alive;
};

}  // namespace Game::Cheats::Controller
