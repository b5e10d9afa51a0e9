#pragma once
// What a service sees of the container while it is being created or injected: it asks for its
// dependencies and for the named values of its own registration. A Resolver handed to a
// constructor, Construct or Inject is valid for that call only; a service that must resolve
// later keeps GetScope() instead.

#include <any>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/DI/Errors.h"

namespace Engine::DI {

class Scope;

namespace Detail {
struct Registration;
}

class Resolver {
 public:
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;

  // The last registration exposed as T in the nearest scope that has one (this scope first,
  // then its parents); creates it on first use. Throws UnregisteredTypeError or
  // CircularDependencyError.
  template <class T>
  T& Resolve() const {
    return *static_cast<T*>(Find(typeid(T), true));
  }
  // nullptr when nothing is exposed as T; creation errors still throw.
  template <class T>
  T* TryResolve() const {
    return static_cast<T*>(Find(typeid(T), false));
  }
  // Every registration exposed as T: the root scope's first, each scope's in registration order.
  template <class T>
  std::vector<T*> ResolveAll() const {
    std::vector<T*> result;
    for (void* object : FindAll(typeid(T))) result.push_back(static_cast<T*>(object));
    return result;
  }
  template <class T>
  bool IsRegistered() const {
    return IsRegistered(typeid(T));
  }

  // A named value attached with WithParameter to the registration being built. Throws
  // ParameterError when it is missing or holds another type.
  template <class T>
  const T& Parameter(std::string_view name) const {
    const std::any& value = RequireParameter(name);
    if (const T* typed = std::any_cast<T>(&value)) return *typed;
    ThrowParameterType(name, value, typeid(T));
  }
  template <class T>
  const T* TryParameter(std::string_view name) const {
    const std::any* value = FindParameter(name);
    return value != nullptr ? std::any_cast<T>(value) : nullptr;
  }
  bool HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

  // The scope the object being built is registered in.
  Scope& GetScope() const { return *scope; }

 private:
  friend class Scope;
  Resolver(Scope& from, const Detail::Registration* building, const Resolver* askedBy)
      : scope(&from), owner(building), requester(askedBy) {}

  void* Find(std::type_index type, bool required) const;
  std::vector<void*> FindAll(std::type_index type) const;
  bool IsRegistered(std::type_index type) const;
  const std::any* FindParameter(std::string_view name) const;
  const std::any& RequireParameter(std::string_view name) const;
  [[noreturn]] void ThrowParameterType(std::string_view name, const std::any& value, std::type_index wanted) const;
  // The chain of registrations being created that led here, outermost first ("A -> B").
  std::string Path() const;

  Scope* scope;
  const Detail::Registration* owner;  // null for build callbacks and the scope's own resolves
  const Resolver* requester;          // the resolution that asked for this one
};

}  // namespace Engine::DI
