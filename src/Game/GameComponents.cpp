#include "Game/GameComponents.h"

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Common/UI/ComponentRegistration.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Controller/DisplayInitializer.h"
#include "Game/Core/Controller/Initializer.h"
#include "Game/Core/Controller/SceneLoader.h"
#include "Game/Core/UI/SaveFailureNotice.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/Economy/UI/ResourcesInfoPanel.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Game/Tycoon/Data/WorkersInfo.h"

namespace Game {

void RegisterGameTypes(Engine::Application& app) {
  Engine::ComponentRegistry& components = app.Components();
  Common::UI::RegisterComponents(components);
  components.Register<Scopes::ProjectRootScopeContext>("ProjectRootScopeContext");
  components.Register<Scopes::LocationScopeContext>("LocationScopeContext");
  components.Register<Core::Controller::DisplayInitializer>("DisplayInitializer");
  components.Register<Core::Controller::Initializer>("Initializer");
  components.Register<Core::Controller::SceneLoader>("SceneLoader");
  components.Register<Core::UI::SaveFailureNotice>("SaveFailureNotice");
  components.Register<Economy::Controller::FlyingResourcesController>("FlyingResourcesController");
  components.Register<Economy::UI::ResourceUI>("ResourceUI");
  components.Register<Economy::UI::ResourcesInfoPanel>("ResourcesInfoPanel");

  Engine::AssetRegistry& assets = app.Assets();
  assets.Register<Core::Controller::Balance>("Balance");
  assets.Register<Economy::Data::ResourcesInfo>("ResourcesInfo");
  assets.Register<Tycoon::Data::BuildingsInfo>("BuildingsInfo");
  assets.Register<Tycoon::Data::WorkersInfo>("WorkersInfo");
}

}  // namespace Game
