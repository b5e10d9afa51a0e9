/*
 * Offers two independent ways to show a tooltip. Show and Hide work on the scale: a pop, a delayed
 * call held in hideRoutine, then a shrink. ShowAnimated and HideAnimated switch the object on and
 * off instead and bob its first child while it is visible. Tweens left on a transform are killed
 * before new ones start.
 */
#include "Core/UI/TooltipView.h"

#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Core::UI {

void TooltipView::OnDestroy() { hideRoutine.Kill(); }

void TooltipView::Show(const std::string& text, bool isForce) {
  // An empty text leaves the label as it was.
  if (!text.empty()) {
    if (Engine::UI::Text* target = label.Get()) target->SetText(text);
  }
  // Runs after the text change so that the layout fits the new text before the tooltip appears.
  if (Engine::UI::RectTransform* layout = layoutRect.Get()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
  Engine::Transform& transform = GetTransform();
  Engine::TweenManager& tweens = GetApplication().Tweens();
  if (isForce) {
    // A pop or a hide left from an earlier show would undo the forced one.
    tweens.Kill(&transform);
    hideRoutine.Kill();
    hideRoutine = {};
    transform.SetLocalScale(glm::vec3(1.0f));
    return;
  }
  // While a hide is pending, another Show changes only the text and layout; the pop and the
  // countdown are not restarted.
  if (hideRoutine.IsActive()) return;
  transform.SetLocalScale(glm::vec3(0.0f));
  tweens.Kill(&transform);
  Engine::TweenScale(transform, 1.0f, popDuration).SetEase(Engine::Ease::OutBack);
  hideRoutine = tweens.DelayedCall(time, [this] { Hide(false); }).SetUpdate(true).SetLink(GetId());
}

void TooltipView::Hide(bool isForce) {
  Engine::Transform& transform = GetTransform();
  GetApplication().Tweens().Kill(&transform);
  if (isForce) {
    transform.SetLocalScale(glm::vec3(0.0f));
  } else {
    // Shrinking starts from full size even if the pop was cut short.
    transform.SetLocalScale(glm::vec3(1.0f));
    Engine::TweenScale(transform, 0.0f, popDuration).SetEase(Engine::Ease::InBack);
  }
  // Without this a pending call would hide the tooltip again later, and the next Show would return
  // early.
  hideRoutine.Kill();
  hideRoutine = {};
}

Engine::Transform* TooltipView::BobbingContent() const {
  Engine::Transform& transform = GetTransform();
  return transform.ChildCount() > 0 ? &transform.GetChild(0) : nullptr;
}

void TooltipView::ShowAnimated() {
  Engine::GameObject& object = GetGameObject();
  if (object.ActiveSelf()) return;
  object.SetActive(true);
  Engine::Transform* content = BobbingContent();
  if (content == nullptr) return;
  glm::vec3 position = content->LocalPosition();
  // An earlier hide can leave the child anywhere along its bob, so each run starts from height 0.
  position.y = 0;
  content->SetLocalPosition(position);
  GetApplication().Tweens().Kill(content);
  Engine::TweenLocalMoveY(*content, bobHeight, bobDuration)
      .SetEase(Engine::Ease::OutCubic)
      .SetLoops(-1, Engine::LoopType::Yoyo);
}

void TooltipView::HideAnimated() {
  Engine::GameObject& object = GetGameObject();
  if (!object.ActiveSelf()) return;
  object.SetActive(false);
  // The bob loops without end, so it has to be killed here.
  if (Engine::Transform* content = BobbingContent()) GetApplication().Tweens().Kill(content);
}

}  // namespace Core::UI
