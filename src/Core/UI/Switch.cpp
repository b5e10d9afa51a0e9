/*
 * Mirrors the toggle on the same object in a knob position and a graphic colour. While enabled it
 * listens to the toggle's value changes and animates each one; enabling snaps straight to the
 * current value. Two handles carry the motion, tween for the switch animation and pressTint for
 * the tint on pointer down, and both are stopped before a new value is shown.
 */
#include "Core/UI/Switch.h"

#include "Engine/Application.h"
#include "Engine/Tween/ColorTweens.h"
#include "Engine/Tween/TweenManager.h"

namespace Core::UI {

void Switch::Awake() { toggle = GetComponent<Engine::UI::Toggle>(); }

void Switch::OnEnable() {
  Engine::UI::Toggle* control = toggle.Get();
  if (control == nullptr) return;
  control->onValueChanged.Add(this, &Switch::SetSwitchAnimated);
  // Value changes made while the switch was disabled were not heard, so the current value is
  // applied here without animation.
  SetSwitchInstant(control->IsOn());
}

void Switch::OnDisable() {
  if (Engine::UI::Toggle* control = toggle.Get()) control->onValueChanged.Remove(this, &Switch::SetSwitchAnimated);
}

void Switch::OnDestroy() { StopTweens(); }

void Switch::StopTweens() {
  tween.Kill();
  tween = {};
  pressTint.Kill();
  pressTint = {};
}

void Switch::SetSwitchInstant(bool isOn) {
  StopTweens();
  if (Engine::UI::RectTransform* knob = switchRect.Get()) (isOn ? rectOn : rectOff).Apply(*knob);
  if (Engine::UI::Graphic* target = graphic.Get()) target->SetColor(colorRange.Evaluate(isOn ? 1.0f : 0.0f));
}

void Switch::SetSwitchAnimated(bool isOn) {
  StopTweens();
  Engine::TweenManager& tweens = GetApplication().Tweens();
  Engine::Sequence sequence = tweens.CreateSequence();
  const auto fixedStart = [] { return 0.0f; };
  if (Engine::UI::RectTransform* knob = switchRect.Get()) {
    // Both ends are copied into the setter, so changing rectOn or rectOff during a slide affects
    // only the next one.
    const RectGeometry from(*knob);
    const RectGeometry to = isOn ? rectOn : rectOff;
    Engine::Ref<Engine::UI::RectTransform> target = knob;
    sequence.Insert(0, tweens
                           .FromTo(
                               fixedStart,
                               [target, from, to](float t) {
                                 if (Engine::UI::RectTransform* rect = target.Get()) {
                                   // Unclamped, so an ease that goes past 1 can carry the knob
                                   // beyond its end position and back.
                                   RectGeometry::LerpUnclamped(from, to, t).Apply(*rect);
                                 }
                               },
                               0.0f, 1.0f, animationDuration)
                           .SetEase(isOn ? placeEaseOn : placeEaseOff));
  }
  if (Engine::UI::Graphic* coloured = graphic.Get()) {
    Engine::Ref<Engine::UI::Graphic> target = coloured;
    // Points at the member rather than a copy, so the sequence must not outlive this component;
    // OnDestroy stops it.
    const Engine::Gradient* range = &colorRange;
    // Also inserted at 0, so colour and knob run together. Turning on evaluates the gradient from
    // 0 to 1, turning off from 1 to 0.
    sequence.Insert(0, tweens.FromTo(
                           fixedStart,
                           [target, range](float t) {
                             if (Engine::UI::Graphic* g = target.Get()) g->SetColor(range->Evaluate(t));
                           },
                           isOn ? 0.0f : 1.0f, isOn ? 1.0f : 0.0f, animationDuration));
  }
  // Clearing the handle on completion makes RunningTween report an inactive animation.
  sequence.SetTarget(this).SetLink(GetId()).OnComplete([this] { tween = {}; });
  tween = sequence;
}

void Switch::PreColorAnimation(bool isOn) {
  Engine::UI::Graphic* target = graphic.Get();
  if (target == nullptr) return;
  pressTint.Kill();
  // The lambdas hold a raw pointer to the graphic, which is why the link uses the graphic's id and
  // not the switch's.
  pressTint = Engine::TweenColor(
                  GetApplication().Tweens(), [target] { return target->GetColor(); },
                  [target](Engine::Color color) { target->SetColor(color); }, isOn ? pressOnBlendColor : pressOffBlendColor,
                  animationDuration)
                  .SetTarget(this)
                  .SetLink(target->GetId());
}

void Switch::OnPointerDown(Engine::PointerEventData&) {
  // The toggle still has its old value on pointer down, so the tint belongs to the state being
  // left.
  if (Engine::UI::Toggle* control = toggle.Get()) PreColorAnimation(control->IsOn());
}

}  // namespace Core::UI
