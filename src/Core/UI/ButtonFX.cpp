/*
 * Plays press, release and refusal effects on a control, and fades highlight overlays in and out.
 * OnEnable finds the control, subscribes the three Animate methods to its events and falls back to
 * the control's own rectangle for places not set; Unlisten undoes the subscriptions. Scale, tilt
 * and shake tweens are found again through the transform they move, highlight fades through this
 * component, so stopping one group leaves the other running. A new press or release first clears
 * the place tweens through StopPlaces, so two of them do not drive the same transform.
 */
#include "Core/UI/ButtonFX.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Core/UI/ISelectablePlus.h"
#include "Engine/Math/Euler.h"
#include "Engine/Tween/ColorTweens.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"

namespace Core::UI {

namespace {

float AngleAboutViewAxis(const Engine::Transform& transform) { return Engine::QuatToEuler(transform.LocalRotation()).z; }

// Goes through Euler angles so that x and y keep their current values and only the turn about z is
// replaced.
void SetAngleAboutViewAxis(Engine::Transform& transform, float degrees) {
  glm::vec3 euler = Engine::QuatToEuler(transform.LocalRotation());
  euler.z = degrees;
  transform.SetLocalRotation(Engine::EulerToQuat(euler));
}

glm::quat AboutViewAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

Engine::TweenGetter<Engine::Color> ColorOf(Engine::UI::Graphic* graphic) {
  return [graphic] { return graphic->GetColor(); };
}
Engine::TweenSetter<Engine::Color> SetColorOf(Engine::UI::Graphic* graphic) {
  return [graphic](Engine::Color color) { graphic->SetColor(color); };
}

}  // namespace

// Casts across from the engine's control type to the interface on each call; the result is null
// both for an empty reference and for a control that does not implement ISelectablePlus.
ISelectablePlus* ButtonFX::Selectable() const { return dynamic_cast<ISelectablePlus*>(selectable.Get()); }

Engine::Transform* ButtonFX::ScaleTransform() const {
  Engine::UI::RectTransform* place = pressScalePlace.Get();
  return place != nullptr ? &place->GetTransform() : nullptr;
}

Engine::Transform* ButtonFX::RotationTransform() const {
  Engine::UI::RectTransform* place = pressRotationPlace.Get();
  return place != nullptr ? &place->GetTransform() : nullptr;
}

void ButtonFX::Awake() {
  for (const auto& system : appliedParticleList) {
    if (Engine::ParticleSystem* found = system.Get()) found->SetStartColor(effectColor);
  }
  for (const auto& highlight : highlights) {
    if (Engine::UI::Graphic* graphic = highlight.Get()) {
      // Alpha 0 gives the first ShowHighlight(true) a fade that starts from invisible; the graphic
      // is also disabled until then.
      graphic->SetColor(graphic->GetColor().WithAlpha(0));
      graphic->SetEnabled(false);
    }
  }
}

void ButtonFX::OnEnable() {
  if (Selectable() == nullptr) {
    // The search goes by interface, but the reference stores a Selectable, hence the cast back. A
    // search that finds nothing casts null to null and ends in the branch that switches the
    // component off.
    auto* found = GetGameObject().GetComponentInParent<ISelectablePlus>();
    selectable = dynamic_cast<Engine::UI::Selectable*>(found);
  }
  ISelectablePlus* control = Selectable();
  if (control == nullptr) {
    SetEnabled(false);
    return;
  }
  // Both are remembered apart from selectable, so that Unlisten reaches the control that was
  // subscribed to even if SetSelectable has since named another.
  listened = control;
  listenedControl = selectable;
  control->OnPressed().Add(this, &ButtonFX::AnimatePress);
  control->OnReleased().Add(this, &ButtonFX::AnimateRelease);
  control->OnClickNonInteractable().Add(this, &ButtonFX::AnimateNo);
  if (!pressScalePlace) pressScalePlace = &control->ControlRect();
  if (!pressRotationPlace) pressRotationPlace = &control->ControlRect();
  // Read again on each enable, after the place is settled, because AnimateRelease turns back to
  // this angle.
  pressRotationInitial = AngleAboutViewAxis(pressRotationPlace->GetTransform());
}

void ButtonFX::OnDisable() { Unlisten(); }

void ButtonFX::OnDestroy() {
  // Highlight fades call back into this component.
  GetApplication().Tweens().Kill(this);
}

void ButtonFX::Unlisten() {
  // The raw interface pointer cannot tell whether its control still exists, so the reference is
  // tested before the pointer is used.
  if (listened != nullptr && listenedControl) {
    listened->OnPressed().Remove(this, &ButtonFX::AnimatePress);
    listened->OnReleased().Remove(this, &ButtonFX::AnimateRelease);
    listened->OnClickNonInteractable().Remove(this, &ButtonFX::AnimateNo);
  }
  listened = nullptr;
  listenedControl = nullptr;
}

void ButtonFX::StopPlaces() {
  // Completing comes before the kills: once the shake's tween is killed, nothing would bring the
  // position back to rest.
  if (shake.IsActive()) shake.Complete();
  shake = {};
  Engine::TweenManager& tweens = GetApplication().Tweens();
  Engine::Transform* scale = ScaleTransform();
  Engine::Transform* rotation = RotationTransform();
  if (scale != nullptr) tweens.Kill(scale);
  // By default both places are the control's rectangle and share one transform, which needs
  // killing only once.
  if (rotation != nullptr && rotation != scale) tweens.Kill(rotation);
}

void ButtonFX::AnimatePress() {
  if (Engine::ParticleSystem* system = particle.Get()) system->Play();
  StopPlaces();
  Engine::TweenManager& tweens = GetApplication().Tweens();
  if (Engine::Transform* scale = ScaleTransform()) {
    Engine::Sequence pop = tweens.CreateSequence();
    pop.Append(Engine::TweenScale(*scale, pressPreScale, pressPreScaleDuration).SetEase(Engine::Ease::OutSine))
        .Append(Engine::TweenScale(*scale, pressPostScale, pressPostScaleDuration).SetEase(Engine::Ease::InOutQuad));
    // The sequence takes the transform as its target so that the kill in StopPlaces finds the
    // whole pop, not just a step of it.
    pop.SetTarget(scale).SetLink(scale->GetId());
  }
  // The absolute value lets a tilt go either way; the default of 0 gives none.
  if (std::abs(pressRotation) > rotationThreshold) {
    if (Engine::Transform* rotation = RotationTransform()) {
      Engine::TweenLocalRotate(*rotation, AboutViewAxis(pressRotation), pressDuration)
          .SetRelative()
          .SetEase(Engine::Ease::InOutSine);
    }
  }
}

void ButtonFX::AnimateRelease() {
  // This method is public, so it can be called without the event; a disabled component then starts
  // no tween.
  if (!IsActiveAndEnabled()) return;
  StopPlaces();
  if (Engine::Transform* scale = ScaleTransform()) {
    Engine::TweenScale(*scale, 1.0f, pressDuration).SetEase(Engine::Ease::InOutSine);
  }
  Engine::Transform* rotation = RotationTransform();
  if (rotation == nullptr) return;
  // With the default restore duration of 0 the angle is set at once instead of through a tween of
  // no length.
  if (pressRestoreRotationDuration < rotationThreshold) {
    SetAngleAboutViewAxis(*rotation, pressRotationInitial);
  } else {
    glm::vec3 euler = Engine::QuatToEuler(rotation->LocalRotation());
    euler.z = pressRotationInitial;
    Engine::TweenLocalRotate(*rotation, Engine::EulerToQuat(euler), pressRestoreRotationDuration);
  }
}

void ButtonFX::AnimateNo() {
  Engine::UI::RectTransform* place = pressScalePlace.Get();
  if (place == nullptr) return;
  // Ending the previous shake first keeps repeated clicks from starting the next one at a
  // displaced position.
  if (shake.IsActive()) shake.Complete();
  Engine::Transform& transform = place->GetTransform();
  GetApplication().Tweens().Kill(&transform, true);
  const Engine::UI::Rect rect = place->GetRect();
  Engine::ShakeSettings settings;
  // A rectangle of 100 by 40 shakes with strength 0.25 * 40 = 10 along x; y and z stay 0.
  settings.Strength = glm::vec3(0.25f * std::min(rect.Width, rect.Height), 0, 0);
  settings.Vibrato = noVibrato;
  settings.Randomness = 0;
  settings.FadeOut = true;
  shake = Engine::TweenShakePosition(transform, noDuration, settings);
}

void ButtonFX::ShowHighlight(bool show) {
  Engine::TweenManager& tweens = GetApplication().Tweens();
  // Ends the fades and blinks of an earlier call, so that showing and hiding do not drive the same
  // alpha.
  tweens.Kill(this);
  for (const auto& highlight : highlights) {
    Engine::UI::Graphic* graphic = highlight.Get();
    if (graphic == nullptr) continue;
    if (show) {
      graphic->SetEnabled(true);
      // Maps the byte to 0..1: 51 gives 0.2, and the blink then swings between 0.2 and 1.
      const float blinkAlpha = static_cast<float>(highlightBlinkAlpha) / 255.0f;
      const float period = highlightBlinkPeriod;
      // Fades to the blink alpha first, and only then starts the loop toward 1, so the blink
      // begins where the fade ended. The callback holds raw pointers to this component and the
      // graphic, so the tweens are targeted at the one and linked to the other. The period is
      // copied, so a later change applies from the next call.
      Engine::TweenFade(tweens, ColorOf(graphic), SetColorOf(graphic), blinkAlpha, highlightFadeDuration)
          .SetTarget(this)
          .SetLink(graphic->GetId())
          .OnComplete([this, graphic, period] {
            Engine::TweenFade(GetApplication().Tweens(), ColorOf(graphic), SetColorOf(graphic), 1.0f, period)
                .SetEase(Engine::Ease::InOutQuart)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetTarget(this)
                .SetLink(graphic->GetId());
          });
    } else {
      // The graphic is disabled only after the fade has finished; doing it earlier would cut the
      // fade off.
      Engine::TweenFade(tweens, ColorOf(graphic), SetColorOf(graphic), 0.0f, highlightFadeDuration)
          .SetTarget(this)
          .SetLink(graphic->GetId())
          .OnComplete([graphic] { graphic->SetEnabled(false); });
    }
  }
}

}  // namespace Core::UI
