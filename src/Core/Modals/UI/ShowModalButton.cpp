/*
 * Turns a click or a switched-on toggle into a request to the modals controller. Awake binds
 * whichever control sits on the object, and both routes end in the Show without arguments. That
 * one resolves the type and its template afresh at each press, so a failure appears as a logged
 * error then, not at creation.
 */
#include "Core/Modals/UI/ShowModalButton.h"

#include <string>

#include "Core/Logger/Log.h"
#include "Engine/DI/Resolver.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Toggle.h"

namespace Core::Modals::UI {

using Logger::Log;
using Logger::LogTag;

void ShowModalButton::Inject(Engine::DI::Resolver& resolver) { modals = resolver.TryResolve<IModalsController>(); }

void ShowModalButton::Awake() {
  // Checks only that the descriptor is not blank; a type set after Awake does not bind the control
  // later.
  if (!modal) return;
  Engine::UI::Selectable* control = GetComponent<Engine::UI::Selectable>();
  if (control == nullptr) return;
  if (auto* button = dynamic_cast<Engine::UI::Button*>(control)) {
    // The cast picks the Show without arguments from the two overloads; OnDestroy names the same
    // one to remove it.
    button->onClick.Add(this, static_cast<void (ShowModalButton::*)()>(&ShowModalButton::Show));
  } else if (auto* toggle = dynamic_cast<Engine::UI::Toggle*>(control)) {
    toggle->onValueChanged.Add(this, &ShowModalButton::ShowWhenOn);
  } else {
    Log::TraceWarning(LogTag::UI, this, std::string(control->TypeName()) + " type is not supported");
  }
}

void ShowModalButton::OnDestroy() {
  if (auto* button = GetComponent<Engine::UI::Button>()) {
    button->onClick.Remove(this, static_cast<void (ShowModalButton::*)()>(&ShowModalButton::Show));
  }
  if (auto* toggle = GetComponent<Engine::UI::Toggle>()) toggle->onValueChanged.Remove(this, &ShowModalButton::ShowWhenOn);
}

void ShowModalButton::Show() {
  const Serialization::TypeInfo* type = modal.Type();
  std::string modalTemplate;
  // The null check on type comes first because the lookup reads type->Type.
  if (type != nullptr && modalsInfo && modals != nullptr && modalsInfo->TryGet(type->Type, modalTemplate)) {
    modals->Show(modalTemplate, type->Type, ModalArguments{});
    return;
  }
  Log::TraceError(LogTag::UI, this, "Cannot show modal of type '" + modal.ToString() + "'");
}

void ShowModalButton::Show(bool show) {
  if (show) Show();
}

}  // namespace Core::Modals::UI
