/*
 * Filters animation events by function name: a match raises OnGettingActionEvent and returns true,
 * while another name returns false and raises nothing.
 */
#include "Game/Tycoon/View/WorkerAnimatorHandler.h"

namespace Game::Tycoon::View {

void WorkerAnimatorHandler::OnAction(const std::string& /*value*/) { OnGettingActionEvent.Invoke(); }

bool WorkerAnimatorHandler::OnAnimationEvent(const Engine::AnimationEvent& event) {
  if (event.FunctionName != ActionFunction) return false;
  OnAction(event.StringParameter);
  return true;
}

}  // namespace Game::Tycoon::View
