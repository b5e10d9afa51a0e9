#pragma once
// A selectable with an on/off value, flipped by a click while interactable. Its graphic (a
// check mark) is shown while on; with a group it is one of a set of exclusive choices.

#include <array>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Object/Ref.h"
#include "Engine/UI/Selectable.h"

namespace Engine::UI {

class Graphic;
class ToggleGroup;

enum class ToggleTransition { None, Fade };
constexpr auto EnumEntries(ToggleTransition) {
  return std::array{EnumEntry{"None", ToggleTransition::None}, EnumEntry{"Fade", ToggleTransition::Fade}};
}

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Raised with the new value whenever it changes (not by SetIsOnWithoutNotify).
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* Group() const { return group.Get(); }
  void SetGroup(ToggleGroup* value);
  Graphic* CheckGraphic() const { return graphic.Get(); }
  void SetCheckGraphic(Graphic* value);

  void OnPointerClick(PointerEventData& event) override;

  static constexpr auto Fields() {
    return std::tuple_cat(Selectable::Fields(),
                          std::tuple{Field("isOn", &Toggle::isOn), Field("toggleTransition", &Toggle::toggleTransition),
                                     Field("graphic", &Toggle::graphic), Field("group", &Toggle::group)});
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void PlayEffect(bool instant);

  bool isOn = false;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  // The group it registered with (the field may change while enabled).
  Ref<ToggleGroup> joined;
};

}  // namespace Engine::UI
