#pragma once
// A control (ButtonPlus, TogglePlus) that reports its press and interactability as events and
// tells when it was clicked while it could not be used; effects such as ButtonFX listen to it
// without knowing which kind of control it is.

#include "Engine/Core/Event.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class RectTransform;
}

namespace Core::UI {

class ISelectablePlus {
 public:
  virtual ~ISelectablePlus() = default;

  virtual Engine::GameObject& ControlObject() const = 0;
  virtual Engine::UI::RectTransform& ControlRect() const = 0;

  virtual Engine::Event<>& OnClickNonInteractable() = 0;
  virtual Engine::Event<>& OnPressed() = 0;
  virtual Engine::Event<>& OnReleased() = 0;
  virtual Engine::Event<bool>& OnPressChanged() = 0;
  virtual Engine::Event<>& OnInteractabled() = 0;
  virtual Engine::Event<>& OnNonInteractabled() = 0;
  virtual Engine::Event<bool>& OnInteractableChanged() = 0;

  // Raise the initial interactable and press states (and a toggle's value) when it starts.
  virtual bool InvokeEventInitialState() const = 0;
  virtual void SetInvokeEventInitialState(bool value) = 0;
};

}  // namespace Core::UI
