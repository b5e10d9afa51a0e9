#pragma once
// The location-choosing scene's one job: open the scene of the saved location
// ("Location_3" for location 3). Every change of location passes through this scene, so the
// old location is gone before the new one is built.

#include <string>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"

namespace Quillfern::Persistence {
class Storage;
}

namespace Game::Core::Controller {

class SceneLoader : public Engine::Component {
 public:
  static constexpr const char* SceneName = "SceneLoader";

  void Construct(Engine::DI::Resolver& resolver);

  // "Location_{0}" for a location number.
  static std::string LocationSceneName(int location);

 protected:
  void Start() override;

 private:
  Quillfern::Persistence::Storage* storage = nullptr;
};

}  // namespace Game::Core::Controller
