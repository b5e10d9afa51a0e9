#include "Engine/Animation/AnimationEventReceiver.h"

#include "Engine/Object/GameObject.h"

namespace Engine {

bool SendAnimationEvent(GameObject& object, const AnimationEvent& event) {
  bool handled = false;
  // By index and re-reading the count: a handler may add components.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.GetComponentAt(i);
    if (component.IsDestroyed()) continue;
    if (auto* receiver = ComponentCast<AnimationEventReceiver>(&component)) {
      handled = receiver->OnAnimationEvent(event) || handled;
    }
  }
  return handled;
}

}  // namespace Engine
