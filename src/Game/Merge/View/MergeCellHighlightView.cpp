/*
 * Builds one endless scale tween in Awake, then merely restarts or pauses it as the object is
 * enabled and disabled.
 */
#include "Game/Merge/View/MergeCellHighlightView.h"

#include "Engine/Application.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"

namespace Game::Merge::View {

void MergeCellHighlightView::Awake() {
  Engine::Transform& transform = GetTransform();
  const glm::vec3 scale = transform.LocalScale();
  // The tweens are given only an end value, so x and z are put at minScale first; y keeps its
  // authored scale.
  transform.SetLocalScale({minScale, scale.y, minScale});
  sequence = GetApplication().Tweens().CreateSequence();
  sequence.Append(Engine::TweenScaleX(transform, maxScale, PulseDuration).SetEase(Engine::Ease::InOutSine))
      .Join(Engine::TweenScaleZ(transform, maxScale, PulseDuration).SetEase(Engine::Ease::InOutSine));
  sequence.SetLoops(-1, Engine::LoopType::Yoyo).SetLink(GetGameObject().GetId());
  sequence.Pause();
}

void MergeCellHighlightView::OnEnable() { sequence.Restart(); }

void MergeCellHighlightView::OnDisable() { sequence.Pause(); }

}  // namespace Game::Merge::View
