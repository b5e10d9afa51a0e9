#pragma once
// What a component implements to receive the animation events of the animator (or clip-list
// animation) on its own object. Derive from it beside Component and answer the function
// names you know:
//
//   class AttackAnimationHandler : public Engine::Component, public Engine::AnimationEventReceiver {
//     bool OnAnimationEvent(const Engine::AnimationEvent& event) override {
//       if (event.FunctionName != "AttackOccurredEventHandle") return false;
//       AttackOccurredEventHandle();
//       return true;
//     }
//   };

#include "Engine/Animation/AnimationClip.h"

namespace Engine {

class GameObject;

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when the receiver handled the function; every receiver of the object is asked.
  virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;

 protected:
  AnimationEventReceiver() = default;
  AnimationEventReceiver(const AnimationEventReceiver&) = default;
  AnimationEventReceiver& operator=(const AnimationEventReceiver&) = default;
};

// Offers the event to every receiver among the object's components that is not destroyed
// (disabled ones included, as the animation keeps calling them), in component order. True
// when one of them handled it.
bool SendAnimationEvent(GameObject& object, const AnimationEvent& event);

}  // namespace Engine
