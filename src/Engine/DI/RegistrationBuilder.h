#pragma once
// The typed handle ContainerBuilder returns for one registration; it says under which types the
// object is resolved and which named values it gets. Use it while configuring only.
//
// Exposure: AsSelf(), As<I...>() and AsImplementedInterfaces<I...>() add to each other; a
// registration given none is exposed as itself. Without reflection the interfaces are listed by
// the caller; AsImplementedInterfaces and AsEntryPoint add on their own every entry-point
// interface (EntryPoints.h) the type implements, so the scope drives it.
// For an existing polymorphic object held through a base type, AsRuntimeType() and
// AsIfInstanceOf<I>() expose it by what it really is.

#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Errors.h"
#include "Engine/DI/Registration.h"
#include "Engine/DI/TypeName.h"

namespace Engine::DI {

template <class T>
class RegistrationBuilder {
 public:
  explicit RegistrationBuilder(Detail::Registration& entry) : registration(&entry) {}

  RegistrationBuilder& AsSelf() {
    Expose<T>();
    return *this;
  }

  template <class... I>
  RegistrationBuilder& As() {
    static_assert(sizeof...(I) > 0, "As<>() needs at least one type");
    static_assert((std::is_convertible_v<T*, I*> && ...), "T is not (publicly, unambiguously) derived from every I");
    (Expose<I>(), ...);
    return *this;
  }

  template <class... I>
  RegistrationBuilder& AsImplementedInterfaces() {
    if constexpr (sizeof...(I) > 0) As<I...>();
    ExposeEntryPoints();
    return *this;
  }

  RegistrationBuilder& AsEntryPoint() {
    static_assert(IsEntryPoint<T>, "AsEntryPoint() on a type that implements no entry-point interface");
    ExposeEntryPoints();
    return *this;
  }

  // Exposed as the dynamic type of the registered object (needs an existing instance).
  RegistrationBuilder& AsRuntimeType() {
    static_assert(std::is_polymorphic_v<T>, "AsRuntimeType() needs a polymorphic type");
    const T& object = Existing("AsRuntimeType()");
    Expose({typeid(object), [](void* p) -> void* { return dynamic_cast<void*>(static_cast<T*>(p)); }});
    return *this;
  }

  // Exposed as I when the registered object is one (needs an existing instance); otherwise
  // nothing is added.
  template <class I>
  RegistrationBuilder& AsIfInstanceOf() {
    static_assert(std::is_polymorphic_v<T>, "AsIfInstanceOf<I>() needs a polymorphic type");
    T& object = Existing("AsIfInstanceOf()");
    if (dynamic_cast<I*>(&object) != nullptr) {
      Expose({typeid(I), [](void* p) -> void* { return dynamic_cast<I*>(static_cast<T*>(p)); }});
    }
    return *this;
  }

  // The named value the object reads with resolver.Parameter<V>(name). A string literal is
  // kept as std::string.
  template <class V>
  RegistrationBuilder& WithParameter(std::string name, V&& value) {
    Modifiable("WithParameter()");
    if (name.empty()) throw RegistrationError("WithParameter() on " + TypeName<T>() + " with an empty name");
    if (registration->Parameters.contains(name)) {
      throw RegistrationError("Parameter \"" + name + "\" given twice to " + TypeName<T>());
    }
    using Stored = std::decay_t<V>;
    if constexpr (std::is_same_v<Stored, const char*> || std::is_same_v<Stored, char*>) {
      registration->Parameters.emplace(std::move(name), std::string(value));
    } else {
      registration->Parameters.emplace(std::move(name), Stored(std::forward<V>(value)));
    }
    return *this;
  }

  // Creates the object while the scope is built (after scene components, in registration
  // order) instead of on first resolve.
  RegistrationBuilder& Eager() {
    Modifiable("Eager()");
    if (registration->When == Detail::Activation::OnFirstResolve) registration->When = Detail::Activation::AtBuild;
    return *this;
  }

 private:
  template <class I>
  void Expose() {
    Expose({typeid(I), &Detail::Upcast<T, I>});
  }
  void Expose(Detail::Exposure exposure) {
    Modifiable("an exposure");
    registration->Expose(exposure);
  }
  void ExposeEntryPoints() {
    if constexpr (std::is_base_of_v<IInitializable, T>) Expose<IInitializable>();
    if constexpr (std::is_base_of_v<IStartable, T>) Expose<IStartable>();
    if constexpr (std::is_base_of_v<ITickable, T>) Expose<ITickable>();
    if constexpr (std::is_base_of_v<ILateTickable, T>) Expose<ILateTickable>();
    if constexpr (std::is_base_of_v<IFixedTickable, T>) Expose<IFixedTickable>();
    if constexpr (std::is_base_of_v<IDisposable, T>) Expose<IDisposable>();
  }
  void Modifiable(const char* what) const {
    if (registration->Sealed) {
      throw RegistrationError(std::string(what) + " on " + TypeName<T>() + " after its scope was built");
    }
  }
  T& Existing(const char* what) const {
    if (registration->Known == nullptr) {
      throw RegistrationError(std::string(what) + " on " + TypeName<T>() +
                              " needs an existing object (an instance or scene component registration)");
    }
    return *static_cast<T*>(registration->Known);
  }

  Detail::Registration* registration;
};

}  // namespace Engine::DI
