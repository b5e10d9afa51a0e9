#pragma once
// The feel of a control: a scale pop (and an optional tilt) while it is pressed, a sideways
// "no" shake when it is clicked while disabled, a particle burst on press, and highlight
// overlays that blink to draw the eye.
//
// It animates the ISelectablePlus it is given or finds in its parents when enabled (without
// one it switches itself off), listening to its OnPressed, OnReleased and
// OnClickNonInteractable while enabled.
//
// Press: 1 -> 1.4142135 over 0.0763932 s (out-sine), then -> 0.8740321 over 0.1236068 s
// (in-out-quad), 0.2 s in all; with |pressRotation| > 2^-12 degrees it also tilts by
// pressRotation about the view axis over 0.2 s (in-out-sine). Release: back to exactly 1 over
// 0.2 s (in-out-sine), cutting a running press short; the tilt returns to the angle seen when
// enabled, at once or over pressRestoreRotationDuration. No: the position shakes along x by a
// quarter of the smaller side of the scaled rectangle for 0.32360682 s, 15 vibrations, fading.
//
// Labels need no help to stay sharp while scaled: the front end lays glyphs out at their drawn
// size every frame.

#include <cstdint>
#include <tuple>
#include <vector>

#include "Quillfern/Helpers/Utils/Const.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"

namespace Core::UI {

class ISelectablePlus;

class ButtonFX : public Engine::Component {
 public:
  static constexpr float pressPreScale = 1.4142135f;
  static constexpr float pressPostScale = 0.8740321f;
  static constexpr float pressDuration = 0.2f;
  // Golden-section splits of pressDuration.
  static constexpr float pressPreScaleDuration = 0.0763932f;
  static constexpr float pressPostScaleDuration = 0.1236068f;
  static constexpr float noDuration = 0.32360682f;
  static constexpr float noVibrato = 15;
  static constexpr float highlightFadeDuration = Quillfern::Helpers::Utils::Const::GoldenInvSq;
  // Tilts and restore durations below this are taken as none.
  static constexpr float rotationThreshold = Quillfern::Helpers::Utils::Const::Tiny;

  void ShowHighlight(bool show);
  void AnimatePress();
  void AnimateRelease();
  void AnimateNo();

  // The control it animates while enabled; null before it found one.
  ISelectablePlus* Selectable() const;
  void SetSelectable(Engine::UI::Selectable* control) { selectable = control; }

  Engine::UI::RectTransform* PressScalePlace() const { return pressScalePlace.Get(); }
  void SetPressScalePlace(Engine::UI::RectTransform* place) { pressScalePlace = place; }
  Engine::UI::RectTransform* PressRotationPlace() const { return pressRotationPlace.Get(); }
  void SetPressRotationPlace(Engine::UI::RectTransform* place) { pressRotationPlace = place; }
  float PressRotation() const { return pressRotation; }
  void SetPressRotation(float degrees) { pressRotation = degrees; }
  float PressRestoreRotationDuration() const { return pressRestoreRotationDuration; }
  void SetPressRestoreRotationDuration(float seconds) { pressRestoreRotationDuration = seconds; }
  float PressRotationInitial() const { return pressRotationInitial; }
  Engine::ParticleSystem* Particle() const { return particle.Get(); }
  void SetParticle(Engine::ParticleSystem* system) { particle = system; }
  // Both apply when the component is created.
  const Engine::Color& EffectColor() const { return effectColor; }
  void SetEffectColor(const Engine::Color& value) { effectColor = value; }
  void SetAppliedParticleList(std::vector<Engine::Ref<Engine::ParticleSystem>> systems) {
    appliedParticleList = std::move(systems);
  }
  const std::vector<Engine::Ref<Engine::UI::Graphic>>& Highlights() const { return highlights; }
  void SetHighlights(std::vector<Engine::Ref<Engine::UI::Graphic>> graphics) { highlights = std::move(graphics); }
  std::uint8_t HighlightBlinkAlpha() const { return highlightBlinkAlpha; }
  void SetHighlightBlinkAlpha(std::uint8_t alpha) { highlightBlinkAlpha = alpha; }
  float HighlightBlinkPeriod() const { return highlightBlinkPeriod; }
  void SetHighlightBlinkPeriod(float seconds) { highlightBlinkPeriod = seconds; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("particle", &ButtonFX::particle),
                      Engine::Field("effectColor", &ButtonFX::effectColor),
                      Engine::Field("appliedParticleList", &ButtonFX::appliedParticleList),
                      Engine::Field("highlights", &ButtonFX::highlights),
                      Engine::Field("highlightBlinkAlpha", &ButtonFX::highlightBlinkAlpha),
                      Engine::Field("highlightBlinkPeriod", &ButtonFX::highlightBlinkPeriod),
                      Engine::Field("pressScalePlace", &ButtonFX::pressScalePlace),
                      Engine::Field("pressRotationPlace", &ButtonFX::pressRotationPlace),
                      Engine::Field("pressRotation", &ButtonFX::pressRotation),
                      Engine::Field("pressRestoreRotationDuration", &ButtonFX::pressRestoreRotationDuration),
                      Engine::Field("selectable", &ButtonFX::selectable)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Engine::Transform* ScaleTransform() const;
  Engine::Transform* RotationTransform() const;
  // Kills the tweens of both places; a running shake ends at its rest position first, so a
  // press during it cannot leave the control off its place.
  void StopPlaces();
  void Unlisten();

  Engine::Ref<Engine::ParticleSystem> particle;
  Engine::Color effectColor;
  std::vector<Engine::Ref<Engine::ParticleSystem>> appliedParticleList;
  std::vector<Engine::Ref<Engine::UI::Graphic>> highlights;
  std::uint8_t highlightBlinkAlpha = 255;
  float highlightBlinkPeriod = 0.5f;
  Engine::Ref<Engine::UI::RectTransform> pressScalePlace;
  Engine::Ref<Engine::UI::RectTransform> pressRotationPlace;
  float pressRotation = 0;
  float pressRestoreRotationDuration = 0;
  float pressRotationInitial = 0;
  Engine::Ref<Engine::UI::Selectable> selectable;

  // What it listens to while enabled; the Ref says whether the control still exists.
  ISelectablePlus* listened = nullptr;
  Engine::Ref<Engine::UI::Selectable> listenedControl;
  Engine::Tween shake;
};

}  // namespace Core::UI
