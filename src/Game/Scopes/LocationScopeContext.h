#pragma once
// A location's scope: built with each location scene, a child of the application scope, and
// discarded with the scene. Its services and the scene objects they need are registered in
// RegisterServices, in the order they are resolved, so adding a location service is one line
// there.
//
// Authored references (objects of the location scene): locationCamera, flyingResourcesController,
// enemyPositionContainer.

#include <tuple>

#include "Engine/Camera/Camera.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"

namespace Game::Scopes {

class LocationScopeContext : public Engine::DI::ScopeContext {
 public:
  Engine::Camera* LocationCamera() const { return locationCamera.Get(); }
  void SetLocationCamera(Engine::Camera* camera) { locationCamera = camera; }
  Economy::Controller::FlyingResourcesController* FlyingResources() const { return flyingResourcesController.Get(); }
  Battle::ViewController::EnemyPositionContainer* EnemyPositions() const { return enemyPositionContainer.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("locationCamera", &LocationScopeContext::locationCamera),
                      Engine::Field("flyingResourcesController", &LocationScopeContext::flyingResourcesController),
                      Engine::Field("enemyPositionContainer", &LocationScopeContext::enemyPositionContainer)};
  }

 protected:
  void Configure(Engine::DI::ContainerBuilder& builder) override;

 private:
  void RegisterServices(Engine::DI::ContainerBuilder& builder);

  Engine::Ref<Engine::Camera> locationCamera;
  Engine::Ref<Economy::Controller::FlyingResourcesController> flyingResourcesController;
  Engine::Ref<Battle::ViewController::EnemyPositionContainer> enemyPositionContainer;
};

}  // namespace Game::Scopes
