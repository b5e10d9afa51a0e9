#pragma once
// The stack of open modal windows, as callers see it: open a modal from a template, or the one
// modal that carries a given behaviour (ModalsInfo), and react whenever a modal with a given
// behaviour is created. ModalsController is the implementation; ModalsControllerUtility adds
// the typed conveniences.
//
// Every Show takes the arguments its modal's components receive by injection (see
// ModalArgument); none is the empty list.

#include <functional>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "Core/Modals/IModal.h"
#include "Core/Modals/ModalArgument.h"
#include "Engine/Core/Event.h"

namespace Engine {
class Component;
}

namespace Core::Modals {

using ShowReaction = std::function<void(IModal& modal)>;
template <class T>
using ShowReactionOf = std::function<void(IModal& modal, T& component)>;

class IModalsController {
 public:
  virtual ~IModalsController() = default;

  // The open modals, bottom first.
  virtual std::span<IModal* const> Stack() const = 0;

  // A new modal from the template; null (and a logged error) when it cannot be made.
  virtual IModal* Show(std::string_view modalTemplate, const ModalArguments& arguments) = 0;
  IModal* Show(std::string_view modalTemplate) { return Show(modalTemplate, ModalArguments{}); }
  // The same, answering its component of type uniqueModalComponent; null, with the modal left
  // open, when it has none.
  virtual Engine::Component* Show(std::string_view modalTemplate, std::type_index uniqueModalComponent,
                                  const ModalArguments& arguments) = 0;
  template <class T>
  T* Show(std::string_view modalTemplate, const ModalArguments& arguments = {}) {
    return dynamic_cast<T*>(Show(modalTemplate, typeid(T), arguments));
  }
  // The open reusable modal that carries the behaviour, else a new one from the template
  // ModalsInfo registers for it; null when there is neither.
  virtual Engine::Component* Show(std::type_index uniqueModalComponentType, const ModalArguments& arguments) = 0;

  // Runs whenever a modal with a T component is created by type; the id forgets it again.
  template <class T>
  Engine::ListenerId ListenShow(ShowReactionOf<T> showReaction) {
    return ListenShowOf(typeid(T), [reaction = std::move(showReaction)](IModal& modal, Engine::Component& component) {
      if (T* typed = dynamic_cast<T*>(&component)) reaction(modal, *typed);
    });
  }
  template <class T>
  bool ForgetShow(Engine::ListenerId showReaction) {
    return ForgetShowOf(typeid(T), showReaction);
  }

 protected:
  virtual Engine::ListenerId ListenShowOf(std::type_index type,
                                        std::function<void(IModal&, Engine::Component&)> showReaction) = 0;
  virtual bool ForgetShowOf(std::type_index type, Engine::ListenerId showReaction) = 0;
};

}  // namespace Core::Modals
