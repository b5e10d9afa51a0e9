#pragma once
// Shows a tooltip with a text when its object is clicked: on a world object with a collider
// (through the camera's PhysicsRaycaster) or on a UI graphic. Hints and demo scenes use it.
// text is a key of the general localisation table, shown in the current language at each
// click (a key without a text shows as it is written).

#include <string>
#include <tuple>

#include "Core/UI/TooltipView.h"
#include "Engine/Input/PointerEvents.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"

namespace Core::UI {

class TooltipOnClick : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  void OnPointerClick(Engine::PointerEventData& event) override;
  // The key of the text it shows.
  const std::string& Text() const { return text; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("tooltip", &TooltipOnClick::tooltip), Engine::Field("text", &TooltipOnClick::text)};
  }

 private:
  Engine::Ref<TooltipView> tooltip;
  std::string text;
};

}  // namespace Core::UI
