/*
 * Fills the engine's registries by passing them to the registration functions of the UI, modals
 * and localisation code; AudioController is the one component registered here directly.
 */
#include "Core/CoreComponents.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Core/Modals/ComponentRegistration.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Core/UI/ComponentRegistration.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Quillfern/Localization/LocalizationTypes.h"

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) {
  UI::RegisterComponents(registry);
  registry.Register<Audio::Controller::AudioController>("AudioController");
  Modals::RegisterComponents(registry);
  // Goes to Core's own type registry, not to the registry passed in.
  Modals::RegisterTypes(Serialization::TypeRegistry::Loaded());
  Quillfern::Localization::RegisterLocalizationComponents(registry);
}

void RegisterCoreAssets(Engine::AssetRegistry& registry) { Modals::RegisterAssets(registry); }

}  // namespace Core
