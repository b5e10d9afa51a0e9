#pragma once
// The game's button: the framework button plus the press, release and interactability events
// of ISelectablePlus (see SelectablePlus.h). A click on it while it is not interactable raises
// onClickNonInteractable instead of a click, so effects can answer with a "no" shake.

#include "Core/UI/SelectablePlus.h"
#include "Engine/UI/Button.h"

namespace Core::UI {

class ButtonPlus : public SelectablePlus<Engine::UI::Button> {
 public:
  void OnPointerClick(Engine::PointerEventData& event) override;

  static constexpr auto Fields() { return SelectablePlus::Fields(); }
};

}  // namespace Core::UI
