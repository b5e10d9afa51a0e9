#pragma once
// A scale-in: the target jumps to startScale and grows to endScale over duration with ease
// (out-bounce by default), landing exactly on endScale. With isStartScaleSaving the end scale
// is the one the target was authored with; with playOnEnable it plays whenever it is enabled.

#include <functional>
#include <tuple>

#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"

namespace Core::UI {

class ScaleTween : public Engine::Component {
 public:
  // Plays from the start and returns the running tween; a scale-in still running is stopped.
  Engine::Tween PlayScale(std::function<void()> onFinished = nullptr);
  void Play(std::function<void()> onFinished = nullptr) { PlayScale(std::move(onFinished)); }
  // Sets the end scale.
  void ResetScale();
  void ResetToZero();

  Engine::Transform* TargetTransform() const { return targetTransform.Get(); }
  void SetTargetTransform(Engine::Transform* target) { targetTransform = target; }
  const glm::vec3& StartScale() const { return startScale; }
  void SetStartScale(const glm::vec3& value) { startScale = value; }
  const glm::vec3& EndScale() const { return endScale; }
  void SetEndScale(const glm::vec3& value) { endScale = value; }
  float Duration() const { return duration; }
  void SetDuration(float seconds) { duration = seconds; }
  Engine::Ease GetEase() const { return ease; }
  void SetEase(Engine::Ease value) { ease = value; }
  bool PlayOnEnable() const { return playOnEnable; }
  void SetPlayOnEnable(bool value) { playOnEnable = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("targetTransform", &ScaleTween::targetTransform),
                      Engine::Field("startScale", &ScaleTween::startScale),
                      Engine::Field("endScale", &ScaleTween::endScale),
                      Engine::Field("isStartScaleSaving", &ScaleTween::isStartScaleSaving),
                      Engine::Field("duration", &ScaleTween::duration),
                      Engine::Field("ease", &ScaleTween::ease),
                      Engine::Field("playOnEnable", &ScaleTween::playOnEnable)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Engine::Ref<Engine::Transform> targetTransform;
  glm::vec3 startScale{0.0f};
  glm::vec3 endScale{1.0f};
  bool isStartScaleSaving = false;
  float duration = 0.5f;
  Engine::Ease ease = Engine::Ease::OutBounce;
  bool playOnEnable = false;
  Engine::Tween running;
};

}  // namespace Core::UI
