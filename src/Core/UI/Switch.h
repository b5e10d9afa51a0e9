#pragma once
// An on/off switch drawn over a toggle: a knob rectangle that slides between two geometries
// and a graphic whose colour runs along a gradient from off (0) to on (1). It follows the
// toggle on its object: instantly when enabled, animated on every value change. Pressing the
// control tints the graphic with a blend colour until the value changes.
//
// An animation starts from wherever the knob is, so a switch flipped back mid-way turns
// around without a jump. The knob moves with placeEaseOn / placeEaseOff; the colour runs with
// the tween manager's default ease.

#include <tuple>

#include "Core/UI/RectGeometry.h"
#include "Engine/Input/PointerEvents.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Gradient.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Toggle.h"

namespace Core::UI {

class Switch : public Engine::Component, public Engine::IPointerDownHandler {
 public:
  void SetSwitchInstant(bool isOn);
  void SetSwitchAnimated(bool isOn);
  // Tints the graphic with the blend colour of the current state over animationDuration.
  void PreColorAnimation(bool isOn);
  void OnPointerDown(Engine::PointerEventData& event) override;

  Engine::UI::Toggle* GetToggle() const { return toggle.Get(); }
  // The running animation; inactive when none runs.
  const Engine::Sequence& RunningTween() const { return tween; }

  Engine::UI::RectTransform* Knob() const { return switchRect.Get(); }
  void SetKnob(Engine::UI::RectTransform* knob) { switchRect = knob; }
  const RectGeometry& RectOn() const { return rectOn; }
  void SetRectOn(const RectGeometry& value) { rectOn = value; }
  const RectGeometry& RectOff() const { return rectOff; }
  void SetRectOff(const RectGeometry& value) { rectOff = value; }
  Engine::UI::Graphic* GetGraphic() const { return graphic.Get(); }
  void SetGraphic(Engine::UI::Graphic* value) { graphic = value; }
  const Engine::Gradient& ColorRange() const { return colorRange; }
  void SetColorRange(Engine::Gradient value) { colorRange = std::move(value); }
  void SetPressBlendColors(const Engine::Color& fromOn, const Engine::Color& fromOff) {
    pressOnBlendColor = fromOn;
    pressOffBlendColor = fromOff;
  }
  float AnimationDuration() const { return animationDuration; }
  void SetAnimationDuration(float seconds) { animationDuration = seconds; }
  void SetPlaceEases(Engine::Ease toOn, Engine::Ease toOff) {
    placeEaseOn = toOn;
    placeEaseOff = toOff;
  }

  // "switch" is the knob's authored name.
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("switch", &Switch::switchRect),
                      Engine::Field("rectOn", &Switch::rectOn),
                      Engine::Field("rectOff", &Switch::rectOff),
                      Engine::Field("graphic", &Switch::graphic),
                      Engine::Field("colorRange", &Switch::colorRange),
                      Engine::Field("pressOnBlendColor", &Switch::pressOnBlendColor),
                      Engine::Field("pressOffBlendColor", &Switch::pressOffBlendColor),
                      Engine::Field("animationDuration", &Switch::animationDuration),
                      Engine::Field("placeEaseOn", &Switch::placeEaseOn),
                      Engine::Field("placeEaseOff", &Switch::placeEaseOff)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Stops the running animation and a pending press tint.
  void StopTweens();

  Engine::Ref<Engine::UI::RectTransform> switchRect;
  RectGeometry rectOn;
  RectGeometry rectOff;
  Engine::Ref<Engine::UI::Graphic> graphic;
  Engine::Gradient colorRange;
  Engine::Color pressOnBlendColor{1, 1, 1, 1};
  Engine::Color pressOffBlendColor{1, 1, 1, 1};
  float animationDuration = 0.15f;
  Engine::Ease placeEaseOn = Engine::Ease::OutExpo;
  Engine::Ease placeEaseOff = Engine::Ease::OutExpo;
  Engine::Ref<Engine::UI::Toggle> toggle;
  Engine::Sequence tween;
  Engine::Tween pressTint;
};

}  // namespace Core::UI
