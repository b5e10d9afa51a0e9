#pragma once
// The game's toggle: the framework toggle plus the events of ISelectablePlus (see
// SelectablePlus.h). A click always goes to the toggle first (it flips only while
// interactable); a click while not interactable then raises onClickNonInteractable. With
// invokeEventInitialState, starting it also raises onValueChanged with its current value.

#include "Core/UI/SelectablePlus.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"

namespace Core::UI {

class TogglePlus : public SelectablePlus<Engine::UI::Toggle> {
 public:
  void OnPointerClick(Engine::PointerEventData& event) override;

  static constexpr auto Fields() { return SelectablePlus::Fields(); }

 protected:
  void Start() override;
};

}  // namespace Core::UI
