#pragma once
// A selectable that raises onClick when the pointer is pressed and released over it while it
// is interactable.

#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& event) override;
  // Clicks it as a player would (the autoplay bot and the developer console use it): nothing
  // happens unless it is active and interactable.
  void Press();

  static constexpr auto Fields() { return Selectable::Fields(); }
};

}  // namespace Engine::UI
