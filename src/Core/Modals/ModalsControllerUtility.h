#pragma once
// Typed forms of "show the modal with this behaviour" over any IModalsController:
//
//   SettingsModal* settings = ModalsControllerUtility::Show<SettingsModal>(modals);
//   if (ModalsControllerUtility::TryShow<SettingsModal>(modals, settings, modal)) ...
//
// The component of a behaviour that sits on an object without an IModal is no modal: that
// object is destroyed and the TryShow that wanted its IModal answers false.

#include <type_traits>
#include <typeinfo>

#include "Core/Modals/IModalsController.h"
#include "Engine/Object/Component.h"

namespace Core::Modals {

struct ModalsControllerUtility {
  template <class T>
  static T* Show(IModalsController& modals, const ModalArguments& arguments = {}) {
    return dynamic_cast<T*>(modals.Show(typeid(T), arguments));
  }

  template <class T>
  static bool TryShow(IModalsController& modals, T*& modalBehaviour, const ModalArguments& arguments = {}) {
    modalBehaviour = Show<T>(modals, arguments);
    return modalBehaviour != nullptr;
  }

  template <class T>
  static bool TryShow(IModalsController& modals, T*& modalBehaviour, IModal*& modal,
                      const ModalArguments& arguments = {}) {
    modal = nullptr;
    modalBehaviour = Show<T>(modals, arguments);
    if (modalBehaviour == nullptr) return false;
    Engine::GameObject& object = ComponentOf(*modalBehaviour).GetGameObject();
    modal = object.GetComponent<IModal>();
    if (modal != nullptr) return true;
    Engine::Object::Destroy(&object);
    return false;
  }

  template <class T, class TModal>
  static bool TryShow(IModalsController& modals, T*& modalBehaviour, TModal*& modal,
                      const ModalArguments& arguments = {}) {
    IModal* shown = nullptr;
    modal = nullptr;
    if (!TryShow<T>(modals, modalBehaviour, shown, arguments)) return false;
    modal = dynamic_cast<TModal*>(shown);
    return modal != nullptr;
  }

 private:
  template <class T>
  static Engine::Component& ComponentOf(T& behaviour) {
    if constexpr (std::is_base_of_v<Engine::Component, T>) {
      return behaviour;
    } else {
      return dynamic_cast<Engine::Component&>(behaviour);
    }
  }
};

}  // namespace Core::Modals
