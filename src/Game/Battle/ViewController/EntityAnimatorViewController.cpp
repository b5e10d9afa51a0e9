/*
 * Forwards attack, death and speed to the animator's parameters, looking the animator up again on
 * each call.
 */
#include "Game/Battle/ViewController/EntityAnimatorViewController.h"

namespace Game::Battle::ViewController {

void EntityAnimatorViewController::Attack() {
  if (Engine::Animator* target = animator.Get()) target->SetTrigger(AttackTrigger);
}

bool EntityAnimatorViewController::TryDead(float duration) {
  Engine::Animator* target = animator.Get();
  if (target == nullptr) return false;
  // The duration goes in first, so it is already set when the Dead flag turns true.
  target->SetFloat(DeadDurationFloat, duration);
  target->SetBool(DeadBool, true);
  return true;
}

void EntityAnimatorViewController::SetVelocity(float velocity) {
  if (Engine::Animator* target = animator.Get()) target->SetFloat(VelocityFloat, velocity);
}

}  // namespace Game::Battle::ViewController
