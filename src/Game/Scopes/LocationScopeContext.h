#pragma once
// A location's scope: built with each location scene, a child of the application scope, and
// discarded with the scene. Its services and the scene objects they need are registered in
// RegisterServices, in the order they are resolved, so adding a location service is one line
// there.
//
// Authored references (objects of the location scene): locationCamera, flyingResourcesController,
// mergeGridViewController, enemyPositionContainer, mainController; and mergeSound, the clip every
// merge plays.

#include <tuple>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Camera/Camera.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/ViewController/EnemyPositionContainer.h"
#include "Game/Core/Controller/MainController.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Merge/ViewController/MergeGridViewController.h"

namespace Game::Scopes {

class LocationScopeContext : public Engine::DI::ScopeContext {
 public:
  Engine::Camera* LocationCamera() const { return locationCamera.Get(); }
  void SetLocationCamera(Engine::Camera* camera) { locationCamera = camera; }
  Economy::Controller::FlyingResourcesController* FlyingResources() const { return flyingResourcesController.Get(); }
  Merge::ViewController::MergeGridViewController* MergeGrid() const { return mergeGridViewController.Get(); }
  const Engine::AudioClip& MergeSound() const { return mergeSound; }
  Battle::ViewController::EnemyPositionContainer* EnemyPositions() const { return enemyPositionContainer.Get(); }
  Core::Controller::MainController* Main() const { return mainController.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("locationCamera", &LocationScopeContext::locationCamera),
                      Engine::Field("flyingResourcesController", &LocationScopeContext::flyingResourcesController),
                      Engine::Field("mergeGridViewController", &LocationScopeContext::mergeGridViewController),
                      Engine::Field("enemyPositionContainer", &LocationScopeContext::enemyPositionContainer),
                      Engine::Field("mainController", &LocationScopeContext::mainController),
                      Engine::Field("mergeSound", &LocationScopeContext::mergeSound)};
  }

 protected:
  void Configure(Engine::DI::ContainerBuilder& builder) override;

 private:
  void RegisterServices(Engine::DI::ContainerBuilder& builder);

  Engine::Ref<Engine::Camera> locationCamera;
  Engine::Ref<Economy::Controller::FlyingResourcesController> flyingResourcesController;
  Engine::Ref<Merge::ViewController::MergeGridViewController> mergeGridViewController;
  Engine::Ref<Battle::ViewController::EnemyPositionContainer> enemyPositionContainer;
  Engine::Ref<Core::Controller::MainController> mainController;
  Engine::AudioClip mergeSound;
};

}  // namespace Game::Scopes
