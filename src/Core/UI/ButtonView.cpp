/*
 * Looks up the button and image on its own object once, then applies colours, labels and
 * visibility to whichever exist. The click action is tracked by a listener key, so that removal
 * and OnDestroy can take the same listener off again.
 */
#include "Core/UI/ButtonView.h"

namespace Core::UI {

Engine::UI::Button* ButtonView::GetButton() {
  // The flag, not the reference, records the lookup: a missing button is not searched for again,
  // even if one is added later.
  if (!buttonLooked) {
    buttonLooked = true;
    button = GetComponent<Engine::UI::Button>();
  }
  return button.Get();
}

Engine::UI::Image* ButtonView::GetImage() {
  if (!imageLooked) {
    imageLooked = true;
    image = GetComponent<Engine::UI::Image>();
  }
  return image.Get();
}

void ButtonView::SetButtonInteractableColor(bool isEnable, bool interactable, bool isAlt) {
  if (Engine::UI::Image* target = GetImage()) {
    // Disabled wins over alternate: isAlt matters only while isEnable is true.
    target->SetColor(!isEnable ? disableColor : isAlt ? enableAltColor : enableColor);
  }
  if (!interactable) return;
  if (Engine::UI::Button* control = GetButton()) control->SetInteractable(isEnable);
}

void ButtonView::SetActive(bool isActive) {
  Engine::UI::Button* control = GetButton();
  Engine::GameObject& object = control != nullptr ? control->GetGameObject() : GetGameObject();
  object.SetActive(isActive);
}

void ButtonView::SetHeaderLabel(const std::string& text) {
  if (Engine::UI::Text* label = headerLabel.Get()) label->SetText(text);
}

void ButtonView::SetPriceLabel(const std::string& text) {
  if (Engine::UI::Text* label = priceLabel.Get()) label->SetText(text);
}

Engine::ListenerId ButtonView::SetButtonClickAction(std::function<void()> action) {
  Engine::UI::Button* control = GetButton();
  Engine::ListenerKey key;
  if (control != nullptr) {
    key.Id = control->onClick.AddBaseListener(std::move(action));
  }
  clickAction = key;
  hasAction = control != nullptr;
  // Without a button nothing is added, and the id returned is that of a default key.
  return key.Id;
}

void ButtonView::RemoveButtonClickAction(Engine::ListenerId action) {
  Engine::ListenerKey key;
  key.Id = action;
  Forget(key);
}

void ButtonView::Store(Engine::ListenerKey key, std::function<void()> action) {
  Engine::UI::Button* control = GetButton();
  if (control == nullptr) return;
  control->onClick.AddBaseListener(key, std::move(action));
  clickAction = key;
  hasAction = true;
}

void ButtonView::Forget(const Engine::ListenerKey& key) {
  if (Engine::UI::Button* control = GetButton()) control->onClick.RemoveBaseListener(key);
  // Cleared only after the removal, because OnDestroy passes clickAction itself by reference.
  clickAction = {};
  hasAction = false;
}

void ButtonView::OnDestroy() {
  if (hasAction) Forget(clickAction);
}

}  // namespace Core::UI
