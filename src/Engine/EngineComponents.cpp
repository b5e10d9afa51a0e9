/*
 * Pairs the engine's built-in component types with string names in the registry it is given. It
 * keeps no state of its own; one call makes all the pairings, covering scene and physics types,
 * UI, then animation, effects, navigation and audio.
 */
#include "Engine/EngineComponents.h"

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsRaycaster.h"
#include "Engine/Physics/PlaneCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/LoadSceneOnStart.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/MeshGraphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"

namespace Engine {

// Each name is a literal, separate from the C++ identifier, so renaming a class leaves its
// registered name unchanged. Anything that looks a component up by name depends on these exact
// spellings.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<PlaneCollider>("PlaneCollider");
  registry.Register<PhysicsRaycaster>("PhysicsRaycaster");
  // The namespace is not part of the name: Rendering::Visual is plain "Visual", just as UI::Image
  // below is "Image". Names from all namespaces therefore share one flat set and need to stay
  // distinct.
  registry.Register<Rendering::Visual>("Visual");
  registry.Register<LoadSceneOnStart>("LoadSceneOnStart");

  registry.Register<UI::RectTransform>("RectTransform");
  registry.Register<UI::Canvas>("Canvas");
  registry.Register<UI::CanvasScaler>("CanvasScaler");
  registry.Register<UI::CanvasGroup>("CanvasGroup");
  registry.Register<UI::GraphicRaycaster>("GraphicRaycaster");
  registry.Register<UI::Image>("Image");
  registry.Register<UI::Text>("Text");
  registry.Register<UI::RichText>("RichText");
  registry.Register<UI::MeshGraphic>("MeshGraphic");
  registry.Register<UI::Selectable>("Selectable");
  registry.Register<UI::Button>("Button");
  registry.Register<UI::InputField>("InputField");
  registry.Register<UI::Toggle>("Toggle");
  registry.Register<UI::ToggleGroup>("ToggleGroup");
  registry.Register<UI::LayoutElement>("LayoutElement");
  // The concrete horizontal, vertical and grid layouts each get their own name; there is no entry
  // for a general "LayoutGroup".
  registry.Register<UI::HorizontalLayoutGroup>("HorizontalLayoutGroup");
  registry.Register<UI::VerticalLayoutGroup>("VerticalLayoutGroup");
  registry.Register<UI::GridLayoutGroup>("GridLayoutGroup");
  registry.Register<UI::ContentSizeFitter>("ContentSizeFitter");

  // Animator and Animation are two separate types with similar names, so take care to keep each
  // type beside its own string.
  registry.Register<Animator>("Animator");
  registry.Register<Animation>("Animation");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<NavMeshAgent>("NavMeshAgent");
  registry.Register<NavMeshSurface>("NavMeshSurface");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<AudioMixer>("AudioMixer");
}

}  // namespace Engine
