#pragma once
// The game's standard button wrapper: it colours the button's image for enabled, alternate
// and disabled looks, fills an optional header and price label, and holds the one click
// action a panel gives it. The button and the image are the ones on its own object, found on
// first use.
//
// SetButtonInteractableColor(isEnable, interactable, isAlt) always changes the colour; only
// with interactable true does the button's interactable flag follow isEnable, so a caller can
// grey a button that must stay clickable (to explain why it cannot be used yet).

#include <functional>
#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Core::UI {

class ButtonView : public Engine::Component {
 public:
  // Null when its object has none.
  Engine::UI::Button* GetButton();
  Engine::UI::Image* GetImage();

  void SetButtonInteractableColor(bool isEnable, bool interactable, bool isAlt);
  // Shows or hides the button's object.
  void SetActive(bool isActive);
  // Each does nothing when its label is not set.
  void SetHeaderLabel(const std::string& text);
  void SetPriceLabel(const std::string& text);

  // Stores the action and adds it to the button's clicks. A member function is identified by
  // (owner, function), any other callable by the id returned; the Remove with the same
  // identity takes it off the button and forgets it.
  template <class C>
  void SetButtonClickAction(C* owner, void (C::*onClick)()) {
    Store(Engine::ListenerKey::Of(owner, onClick), [owner, onClick] { (owner->*onClick)(); });
  }
  Engine::ListenerId SetButtonClickAction(std::function<void()> onClick);
  template <class C>
  void RemoveButtonClickAction(C* owner, void (C::*onClick)()) {
    Forget(Engine::ListenerKey::Of(owner, onClick));
  }
  void RemoveButtonClickAction(Engine::ListenerId onClick);
  bool HasButtonClickAction() const { return hasAction; }

  const Engine::Color& EnableColor() const { return enableColor; }
  void SetEnableColor(const Engine::Color& value) { enableColor = value; }
  const Engine::Color& EnableAltColor() const { return enableAltColor; }
  void SetEnableAltColor(const Engine::Color& value) { enableAltColor = value; }
  const Engine::Color& DisableColor() const { return disableColor; }
  void SetDisableColor(const Engine::Color& value) { disableColor = value; }
  Engine::UI::Text* HeaderLabel() const { return headerLabel.Get(); }
  void AssignHeaderLabel(Engine::UI::Text* label) { headerLabel = label; }
  Engine::UI::Text* PriceLabel() const { return priceLabel.Get(); }
  void AssignPriceLabel(Engine::UI::Text* label) { priceLabel = label; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("enableColor", &ButtonView::enableColor),
                      Engine::Field("enableAltColor", &ButtonView::enableAltColor),
                      Engine::Field("disableColor", &ButtonView::disableColor),
                      Engine::Field("headerLabel", &ButtonView::headerLabel),
                      Engine::Field("priceLabel", &ButtonView::priceLabel)};
  }

 protected:
  void OnDestroy() override;

 private:
  void Store(Engine::ListenerKey key, std::function<void()> action);
  void Forget(const Engine::ListenerKey& key);

  Engine::Color enableColor{1, 1, 1, 1};
  Engine::Color enableAltColor{1, 1, 1, 1};
  Engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
  Engine::Ref<Engine::UI::Text> headerLabel;
  Engine::Ref<Engine::UI::Text> priceLabel;
  Engine::Ref<Engine::UI::Button> button;
  Engine::Ref<Engine::UI::Image> image;
  bool buttonLooked = false;
  bool imageLooked = false;
  // The stored click action's identity on the button's onClick.
  Engine::ListenerKey clickAction;
  bool hasAction = false;
};

}  // namespace Core::UI
