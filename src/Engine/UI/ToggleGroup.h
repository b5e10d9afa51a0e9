#pragma once
// Makes its toggles exclusive: turning one on turns the others off. Unless allowSwitchOff,
// the last one on cannot be turned off by the player.

#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return allowSwitchOff; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }

  // Enabled toggles of the group, in the order they joined.
  const std::vector<Toggle*>& Toggles() const { return toggles; }
  bool AnyTogglesOn() const;
  // Turns every toggle off, allowed or not, raising their events when sendCallback.
  void SetAllTogglesOff(bool sendCallback = true);

  // Toggles call these as they are enabled, disabled and turned on.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

  static constexpr auto Fields() { return std::tuple{Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)}; }

 private:
  bool allowSwitchOff = false;
  std::vector<Toggle*> toggles;
};

}  // namespace Engine::UI
