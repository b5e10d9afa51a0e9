#pragma once
// A control the pointer can press: it tracks whether the pointer is over it, pressing it, and
// whether it holds the event system's selection, and shows one of five visual states by
// tinting its target graphic (a colour fade of fadeDuration seconds, in real time).
//
// The state is Disabled when it is not interactable (itself or a canvas group above), else
// Pressed while the pointer is down on it, else Selected while it holds the selection, else
// Highlighted while the pointer is over it, else Normal. Every pointer event and every change
// of interactability evaluates the state and calls DoStateTransition, also when the state
// stayed the same; derived controls hook their own effects in there.

#include <array>
#include <tuple>

#include "Engine/Input/PointerEvents.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine::UI {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

enum class Transition { None, ColorTint };
constexpr auto EnumEntries(Transition) {
  return std::array{EnumEntry{"None", Transition::None}, EnumEntry{"ColorTint", Transition::ColorTint}};
}

// Automatic: pressing the control selects it. None: it never takes the selection.
enum class Navigation { None, Automatic };
constexpr auto EnumEntries(Navigation) {
  return std::array{EnumEntry{"None", Navigation::None}, EnumEntry{"Automatic", Navigation::Automatic}};
}

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
  Color pressedColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 1};
  Color selectedColor{245.0f / 255, 245.0f / 255, 245.0f / 255, 1};
  Color disabledColor{200.0f / 255, 200.0f / 255, 200.0f / 255, 128.0f / 255};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  const Color& For(SelectionState state) const;

  static constexpr auto Fields() {
    return std::tuple{Field("normalColor", &ColorBlock::normalColor),
                      Field("highlightedColor", &ColorBlock::highlightedColor),
                      Field("pressedColor", &ColorBlock::pressedColor),
                      Field("selectedColor", &ColorBlock::selectedColor),
                      Field("disabledColor", &ColorBlock::disabledColor),
                      Field("colorMultiplier", &ColorBlock::colorMultiplier),
                      Field("fadeDuration", &ColorBlock::fadeDuration)};
  }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Interactable itself, allowed by the canvas groups above, and enabled.
  bool IsInteractable() const;

  SelectionState CurrentSelectionState() const;
  bool IsPressed() const { return isPointerDown && IsInteractable(); }
  bool IsPointerInside() const { return isPointerInside; }
  bool HasSelection() const { return hasSelection; }

  Graphic* TargetGraphic() const { return targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& Colors() const { return colors; }
  void SetColors(const ColorBlock& value);
  Transition GetTransition() const { return transition; }
  void SetTransition(Transition value) { transition = value; }
  Navigation GetNavigation() const { return navigation; }
  void SetNavigation(Navigation value) { navigation = value; }

  // Takes the event system's selection.
  void Select();

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnSelect() override;
  void OnDeselect() override;
  // A canvas group above changed; CanvasGroup calls it.
  void OnCanvasGroupChanged();

  static constexpr auto Fields() {
    return std::tuple{Field("interactable", &Selectable::interactable), Field("transition", &Selectable::transition),
                      Field("targetGraphic", &Selectable::targetGraphic), Field("colors", &Selectable::colors),
                      Field("navigation", &Selectable::navigation)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows state; instant skips the fade. Overrides call the base to keep the tint.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant = false);

 private:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  Navigation navigation = Navigation::Automatic;
  bool groupsAllowInteraction = true;
  bool isPointerInside = false;
  bool isPointerDown = false;
  bool hasSelection = false;
};

}  // namespace Engine::UI
