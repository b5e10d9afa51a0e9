#pragma once
// One object a caller hands a new modal: the modal's components receive it by injection, by
// whatever types it can be resolved as.
//
// Made from any object (ModalsController::Show(template, {order, wallet})): its types are the
// bases and interfaces the type registry (Core/Serialization/TypeRegistry.h) lists for its
// runtime type, then that type itself. An object whose type is not registered is resolvable as
// its static type only, or as the types As<...>() names. Which of those types the modal's
// scope really offers is ArgumentRegistrationBuilder's: a type two arguments share is offered
// for neither.
//
// It holds a plain pointer: arguments are injected while Show runs, and the caller keeps them
// alive for as long as the modal may use them.

#include <concepts>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Core/Serialization/TypeRegistry.h"
#include "Engine/DI/Registration.h"

namespace Core::Modals {

class ModalArgument {
 public:
  template <class T>
  requires(!std::same_as<std::remove_cv_t<T>, ModalArgument>)
  // NOLINTNEXTLINE(google-explicit-constructor): arguments are written as a plain list.
  ModalArgument(T& value) : object(nullptr), type(typeid(T)) {
    using Bare = std::remove_cv_t<T>;
    Bare* pointer = const_cast<Bare*>(&value);
    const Serialization::TypeRegistry& registry = Serialization::TypeRegistry::Loaded();
    if constexpr (std::is_polymorphic_v<Bare>) {
      if (const Serialization::TypeInfo* runtime = registry.Find(typeid(value))) {
        // A pointer to the whole object, which the registry's casts start from.
        Take(dynamic_cast<void*>(pointer), *runtime);
        return;
      }
    }
    if (const Serialization::TypeInfo* declared = registry.Find(typeid(Bare))) {
      Take(pointer, *declared);
      return;
    }
    object = pointer;
    type = typeid(Bare);
    types.push_back({typeid(Bare), &Engine::DI::Detail::Upcast<Bare, Bare>});
  }

  // Resolvable as exactly T and the listed bases, whatever the registry says.
  template <class... Bases, class T>
  static ModalArgument As(T& value) {
    static_assert((std::is_base_of_v<Bases, T> && ...), "every listed type must be a base of T");
    ModalArgument argument;
    argument.object = const_cast<std::remove_cv_t<T>*>(&value);
    argument.type = typeid(T);
    argument.types = {Engine::DI::Exposure{typeid(Bases), &Engine::DI::Detail::Upcast<T, Bases>}...};
    argument.types.push_back({typeid(T), &Engine::DI::Detail::Upcast<T, T>});
    return argument;
  }

  void* Object() const { return object; }
  std::type_index RuntimeType() const { return type; }
  // Interfaces and bases first, then the type itself; each casts from Object().
  const std::vector<Engine::DI::Exposure>& Types() const { return types; }

 private:
  ModalArgument() : type(typeid(void)) {}
  void Take(void* whole, const Serialization::TypeInfo& info) {
    object = whole;
    type = info.Type;
    types = info.Bases;
    types.push_back({info.Type, [](void* p) { return p; }});
  }

  void* object;
  std::type_index type;
  std::vector<Engine::DI::Exposure> types;
};

using ModalArguments = std::vector<ModalArgument>;

}  // namespace Core::Modals
