#pragma once
// What ButtonPlus and TogglePlus add to their framework control: the ISelectablePlus events,
// raised from the control's visual-state transitions.
//
// On every transition to a new state, before the framework's own transition (the tint):
// onInteractableChanged(new != Disabled) when exactly one of the old and new states is
// Disabled, then onPressChanged(new == Pressed) when exactly one of them is Pressed; both are
// raised when no state was seen yet (oldState is initialOldState, which enabling the control
// sets again, so the first transition after an enable reports both states even when they did
// not change). onPressChanged forwards to onPressed / onReleased, onInteractableChanged to
// onInteractabled / onNonInteractabled. A listener that throws is logged and the transition
// goes on.

#include <tuple>

#include "Core/UI/ISelectablePlus.h"
#include "Engine/Core/Event.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Toggle.h"

namespace Core::UI {

template <class Base>
class SelectablePlus : public Base, public ISelectablePlus {
 public:
  static constexpr int initialOldState = -1;

  Engine::Event<> onClickNonInteractable;
  Engine::Event<> onPressed;
  Engine::Event<> onReleased;
  Engine::Event<bool> onPressChanged;
  Engine::Event<> onInteractabled;
  Engine::Event<> onNonInteractabled;
  Engine::Event<bool> onInteractableChanged;

  Engine::GameObject& ControlObject() const override { return this->GetGameObject(); }
  Engine::UI::RectTransform& ControlRect() const override;

  Engine::Event<>& OnClickNonInteractable() override { return onClickNonInteractable; }
  Engine::Event<>& OnPressed() override { return onPressed; }
  Engine::Event<>& OnReleased() override { return onReleased; }
  Engine::Event<bool>& OnPressChanged() override { return onPressChanged; }
  Engine::Event<>& OnInteractabled() override { return onInteractabled; }
  Engine::Event<>& OnNonInteractabled() override { return onNonInteractabled; }
  Engine::Event<bool>& OnInteractableChanged() override { return onInteractableChanged; }

  bool InvokeEventInitialState() const override { return invokeEventInitialState; }
  void SetInvokeEventInitialState(bool value) override { invokeEventInitialState = value; }

  // The last visual state shown (a SelectionState as int), initialOldState when none yet.
  int OldState() const { return oldState; }

  static constexpr auto Fields() {
    return std::tuple_cat(Base::Fields(), std::tuple{Engine::Field("invokeEventInitialState",
                                                                   &SelectablePlus::invokeEventInitialState)});
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void DoStateTransition(Engine::UI::SelectionState state, bool instant) override;

 private:
  void ForwardPress(bool pressed);
  void ForwardInteractable(bool value);

  bool invokeEventInitialState = false;
  int oldState = initialOldState;
};

extern template class SelectablePlus<Engine::UI::Button>;
extern template class SelectablePlus<Engine::UI::Toggle>;

}  // namespace Core::UI
