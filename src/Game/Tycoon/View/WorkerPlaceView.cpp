/*
 * Reads a place's position and facing from its transform on each call, and triggers whichever of
 * its animator and effect is present.
 */
#include "Game/Tycoon/View/WorkerPlaceView.h"

namespace Game::Tycoon::View {

glm::vec3 WorkerPlaceView::GetPosition() const { return GetTransform().Position(); }

glm::quat WorkerPlaceView::GetRotation() const { return GetTransform().Rotation(); }

void WorkerPlaceView::PlayAction() {
  if (Engine::Animator* placeAnimator = animator.Get()) placeAnimator->SetTrigger(ActionTrigger);
  if (Engine::ParticleSystem* fx = actionFX.Get()) fx->Play();
}

}  // namespace Game::Tycoon::View
