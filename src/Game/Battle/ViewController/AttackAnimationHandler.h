#pragma once
// AttackAnimationHandler: sits on the entity's model (a child object) and turns the attack
// clip's "AttackOccurredEventHandle" event, the moment of impact, into OnAttackOccurred, which
// the entity's attack listens to.

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"

namespace Game::Battle::ViewController {

class AttackAnimationHandler : public Engine::Component, public Engine::AnimationEventReceiver {
 public:
  static constexpr std::string_view EventName = "AttackOccurredEventHandle";

  Engine::Event<> OnAttackOccurred;

  void AttackOccurredEventHandle() { OnAttackOccurred.Invoke(); }
  bool OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

}  // namespace Game::Battle::ViewController
