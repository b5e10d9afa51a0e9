/*
 * Walks a worker figure to a destination and reports the arrival once. GoToPosition starts a walk,
 * Update measures the remaining distance each frame and ends it, and SetToPosition drops it
 * without raising the arrival event. Init connects the animation's action to the figure's current
 * place.
 */
#include "Game/Tycoon/View/WorkerView.h"

#include <glm/geometric.hpp>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Engine/Time/Time.h"

namespace Game::Tycoon::View {

void WorkerView::Init(int value) {
  index = value;
  WorkerAnimatorHandler* handler = workerAnimatorHandler.Get();
  // If the handler is missing the flag stays false, so a later Init can still add the listener.
  if (handler == nullptr || listensToActions) return;
  Engine::Ref<WorkerView> self(this);
  handler->OnGettingActionEvent.Add(this, [self] {
    if (WorkerView* figure = self.Get()) figure->OnGettingAction();
  });
  listensToActions = true;
}

void WorkerView::GoToPosition(const glm::vec3& position, bool readyToWork, bool unloading) {
  hasReached = false;
  isReadyToWork = readyToWork;
  isUnloading = unloading;
  if (Engine::GameObject* load = carriedLoad.Get()) load->SetActive(unloading);
  Engine::NavMeshAgent* navigation = agent.Get();
  // A refused destination leaves isWalking false, so Update raises no arrival for it.
  isWalking = navigation != nullptr && navigation->SetDestination(position);
  if (!isWalking) GetLogger().LogError("Destination is not correct!", this);
}

void WorkerView::SetToPosition(const glm::vec3& position, const glm::quat& rotation) {
  if (Engine::NavMeshAgent* navigation = agent.Get()) {
    navigation->Warp(position);
  } else {
    GetTransform().SetPosition(position);
  }
  GetTransform().SetRotation(rotation);
  isWalking = false;
}

void WorkerView::SetRotation(const glm::quat& rotation) { GetTransform().SetRotation(rotation); }

void WorkerView::Update() {
  Engine::NavMeshAgent* navigation = agent.Get();
  if (navigation == nullptr) return;
  const float speed = glm::length(navigation->Velocity());
  if (Engine::Animator* figureAnimator = animator.Get()) {
    figureAnimator->SetFloat(SpeedParameter, speed, SpeedDampTime, GetTime().DeltaTime());
  }
  if (isDebug) GetLogger().LogError(Engine::Text::Format("agent.velocity.magnitude = {0}", speed), this);
  // This check comes after the animator update so that the damped speed can still settle once the
  // figure stands.
  if (!isWalking || hasReached) return;
  if (glm::distance(GetTransform().Position(), navigation->Destination()) >= ReachDistance) return;
  // Both flags change before the event because a listener may call GoToPosition from it; set
  // afterwards, they would cancel the new walk.
  hasReached = true;
  isWalking = false;
  OnDestinationReachedEvent.Invoke(*this);
  GetLogger().Log("Has Reached!", this);
}

void WorkerView::OnGettingAction() {
  if (WorkerPlaceView* place = currentPointView.Get()) place->PlayAction();
}

}  // namespace Game::Tycoon::View
