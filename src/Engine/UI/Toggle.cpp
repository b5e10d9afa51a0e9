/*
 * Keeps a toggle's value, the alpha of its check graphic and the exclusivity of its group in step.
 * Clicks, the setters and the group all change the value through Toggle::Set, which lets the
 * joined group override a switch-off and turn the other members off before the event is raised. A
 * toggle joins its group's list when enabled and leaves it when disabled, so the group's raw
 * pointers are dropped in time.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/UI/Graphic.h"
#include "Engine/UI/ToggleGroup.h"

namespace Engine::UI {

namespace {
constexpr float FadeDuration = 0.1f;
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  SetGroup(group.Get());
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* old = joined.Get()) old->UnregisterToggle(*this);
  joined = nullptr;
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* value) {
  ToggleGroup* old = joined.Get();
  if (old != nullptr && old != value) {
    old->UnregisterToggle(*this);
    joined = nullptr;
  }
  group = value;
  if (value == nullptr || !IsActiveAndEnabled()) return;
  value->RegisterToggle(*this);
  joined = value;
  // A toggle that joins while on wins: the members already on are switched off, with their events
  // raised.
  if (isOn && value->IsActiveAndEnabled()) value->NotifyToggleOn(*this);
}

void Toggle::SetCheckGraphic(Graphic* value) {
  graphic = value;
  PlayEffect(true);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn == value) return;
  const bool old = isOn;
  isOn = value;
  ToggleGroup* active = joined.Get();
  if (active != nullptr && (!active->IsActiveAndEnabled() || !IsActiveAndEnabled())) active = nullptr;
  // isOn already holds the new value, so AnyTogglesOn counts this toggle as it would become.
  // Clicking the only one on finds none on, sets isOn back to true and returns below without an
  // event.
  if (active != nullptr && (isOn || (!active->AnyTogglesOn() && !active->AllowSwitchOff()))) {
    isOn = true;
    active->NotifyToggleOn(*this, sendCallback);
  }
  if (isOn == old) return;
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (sendCallback) onValueChanged.Invoke(isOn);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* check = graphic.Get()) check->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : FadeDuration, true);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (const Toggle* toggle : toggles) {
    if (toggle->IsOn()) return true;
  }
  return false;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff;
  // Without this the last member on would turn itself back on in Set.
  allowSwitchOff = true;
  const std::vector<Toggle*> members = toggles;
  for (Toggle* toggle : members) toggle->Set(false, sendCallback);
  allowSwitchOff = allowed;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  for (const Toggle* member : toggles) {
    if (member == &toggle) return;
  }
  toggles.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(toggles, &toggle); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // A copy: a listener may disable a toggle, which leaves the group.
  const std::vector<Toggle*> members = toggles;
  for (Toggle* member : members) {
    if (member != &toggle) member->Set(false, sendCallback);
  }
}

}  // namespace Engine::UI
