/*
 * Compares an animation event's function name with EventName; a match raises OnAttackOccurred and
 * returns true.
 */
#include "Game/Battle/ViewController/AttackAnimationHandler.h"

namespace Game::Battle::ViewController {

bool AttackAnimationHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
  if (event.FunctionName != EventName) return false;
  AttackOccurredEventHandle();
  return true;
}

}  // namespace Game::Battle::ViewController
