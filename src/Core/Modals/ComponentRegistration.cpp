/*
 * Hands the modal module's types to three registries through separate functions, so each can be
 * filled on its own.
 */
#include "Core/Modals/ComponentRegistration.h"

#include "Core/Modals/IModal.h"
#include "Core/Modals/IModalsController.h"
#include "Core/Modals/ModalsInfo.h"
#include "Core/Modals/UI/CanvasModal.h"
#include "Core/Modals/UI/ShowModalButton.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Scene/ComponentRegistry.h"

namespace Core::Modals {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  registry.Register<UI::CanvasModal>("CanvasModal");
  registry.Register<UI::ShowModalButton>("ShowModalButton");
}

void RegisterTypes(Serialization::TypeRegistry& registry) {
  registry.Register<IModal>(AssemblyName);
  registry.Register<IModalsController>(AssemblyName);
  // The types after the first are its bases. ModalArgument copies them from the registry, so a
  // base left out here would not be offered when such a component is passed as a plain argument.
  registry.Register<UI::CanvasModal, IModal, Engine::AnimationEventReceiver, Engine::Component, Engine::Object>(
      AssemblyName);
  registry.Register<UI::ShowModalButton, Engine::Component, Engine::Object>(AssemblyName);
  registry.Register<ModalsInfo, Engine::Asset, Engine::Object>(AssemblyName);
}

void RegisterAssets(Engine::AssetRegistry& registry) { registry.Register<ModalsInfo>("ModalsInfo"); }

}  // namespace Core::Modals
