/*
 * Plays one scale tween at a time on the target and keeps its handle in running, so a new play or
 * destruction can stop it. Without an assigned target it scales its own object.
 */
#include "Core/UI/ScaleTween.h"

#include "Engine/Tween/TransformTweens.h"

namespace Core::UI {

void ScaleTween::Awake() {
  if (!targetTransform) targetTransform = &GetTransform();
  // Has to be read before the first PlayScale, which overwrites the authored scale with
  // startScale.
  if (isStartScaleSaving) endScale = targetTransform->LocalScale();
}

void ScaleTween::OnEnable() {
  if (playOnEnable) PlayScale();
}

void ScaleTween::OnDestroy() { running.Kill(); }

Engine::Tween ScaleTween::PlayScale(std::function<void()> onFinished) {
  running.Kill();
  running = {};
  Engine::Transform* target = targetTransform.Get();
  if (target == nullptr) return {};
  target->SetLocalScale(startScale);
  running = Engine::TweenScale(*target, endScale, duration)
                .SetEase(ease)
                .OnComplete([this, finished = std::move(onFinished)] {
                  // Puts the target on endScale before the caller's callback runs, so the callback
                  // sees the final scale.
                  ResetScale();
                  if (finished) finished();
                });
  return running;
}

void ScaleTween::ResetScale() {
  if (Engine::Transform* target = targetTransform.Get()) target->SetLocalScale(endScale);
}

void ScaleTween::ResetToZero() {
  if (Engine::Transform* target = targetTransform.Get()) target->SetLocalScale(glm::vec3(0.0f));
}

}  // namespace Core::UI
