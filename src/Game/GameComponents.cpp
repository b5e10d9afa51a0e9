#include "Game/GameComponents.h"

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Audio/SoundContent.h"
#include "Game/Camera/ComponentRegistration.h"
#include "Game/Common/UI/ComponentRegistration.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Controller/DisplayInitializer.h"
#include "Game/Core/Controller/Initializer.h"
#include "Game/Core/Controller/SceneLoader.h"
#include "Game/Core/UI/SaveFailureNotice.h"
#include "Game/Modal/UI/SettingsModal.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Game/Scopes/ProjectRootScopeContext.h"

namespace Game {

void RegisterGameTypes(Engine::Application& app) {
  Engine::ComponentRegistry& components = app.Components();
  Common::UI::RegisterComponents(components);
  Camera::RegisterComponents(components);
  components.Register<Scopes::ProjectRootScopeContext>("ProjectRootScopeContext");
  components.Register<Scopes::LocationScopeContext>("LocationScopeContext");
  components.Register<Core::Controller::DisplayInitializer>("DisplayInitializer");
  components.Register<Core::Controller::Initializer>("Initializer");
  components.Register<Core::Controller::SceneLoader>("SceneLoader");
  components.Register<Core::UI::SaveFailureNotice>("SaveFailureNotice");
  components.Register<Modal::UI::SettingsModal>("SettingsModal");
  // Generators only: a clip is synthesised when the window's backend first plays it.
  Audio::SoundContent::Add(app.Services().Get<Engine::GeneratedAudioClips>());

  Engine::AssetRegistry& assets = app.Assets();
  assets.Register<Core::Controller::Balance>("Balance");
}

}  // namespace Game
