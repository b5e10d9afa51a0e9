#pragma once
// EntityAnimatorViewController: the entity's animator seen by its behaviour. Parameters:
// "Attack" (trigger), "Dead" (bool), "DeadDuration" (float), "Velocity" (float). Without an
// animator every call does nothing and TryDead answers false, so the entity leaves at once
// when it dies.

#include <string_view>
#include <tuple>

#include "Engine/Animation/Animator.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Battle::ViewController {

class EntityAnimatorViewController : public Engine::Component {
 public:
  static constexpr std::string_view AttackTrigger = "Attack";
  static constexpr std::string_view DeadBool = "Dead";
  static constexpr std::string_view DeadDurationFloat = "DeadDuration";
  static constexpr std::string_view VelocityFloat = "Velocity";

  void SetAnimator(Engine::Animator* value) { animator = value; }
  Engine::Animator* GetAnimator() const { return animator.Get(); }

  void Attack();
  bool TryDead(float duration);
  void SetVelocity(float velocity);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("animator", &EntityAnimatorViewController::animator)};
  }

 private:
  Engine::Ref<Engine::Animator> animator;
};

}  // namespace Game::Battle::ViewController
