#pragma once
// The untyped record a ContainerBuilder fills and a Scope keeps: how to obtain the object, and
// under which types it can be resolved. Typed code (RegistrationBuilder) makes the casts, so
// the scope itself never needs to know the concrete type.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine::DI {

class Resolver;

namespace Detail {

// Turns the stored object pointer (always the registered type T, as void*) into a pointer to
// the exposed type, adjusted for multiple inheritance.
using Cast = void* (*)(void*);

template <class From, class To>
void* Upcast(void* object) {
  return static_cast<To*>(static_cast<From*>(object));
}

struct Exposure {
  std::type_index Type;
  Cast Convert;
};

// An object pointer and, when the scope owns it, what keeps it alive.
struct Created {
  void* Pointer = nullptr;
  std::shared_ptr<void> Owner;
};

enum class Activation {
  Given,           // an existing instance: ready as soon as the scope exists, never injected
  AtBuild,         // scene components and eager singletons: made and injected while building
  OnFirstResolve,  // singletons and template components
};

struct Registration {
  Registration(std::type_index type, Activation when, Exposure self) : Type(type), When(when), Self(self) {}

  std::type_index Type;
  Activation When;
  // Used when nothing else was exposed.
  Exposure Self;
  std::vector<Exposure> Exposures;
  // Given instances: the object and its owner, if any.
  Created Instance;
  // The object when it exists before the scope does (instances, scene components).
  void* Known = nullptr;
  std::function<Created(Resolver&)> Create;
  // Calls the object's Construct/Inject members; null when it has neither.
  void (*Inject)(void*, Resolver&) = nullptr;
  std::map<std::string, std::any, std::less<>> Parameters;
  // Set once a scope is built from it.
  bool Sealed = false;

  bool Exposes(std::type_index type) const {
    for (const Exposure& exposure : Exposures) {
      if (exposure.Type == type) return true;
    }
    return false;
  }
  void Expose(Exposure exposure) {
    if (!Exposes(exposure.Type)) Exposures.push_back(exposure);
  }
};

// One thing Build does, in the order it was registered: make a registration that is due while
// building (scene components, eager singletons), or run a build callback.
struct BuildStep {
  std::size_t Registration = 0;  // used when Callback is empty
  std::function<void(Resolver&)> Callback;
};

}  // namespace Detail

// A type an object is resolvable as, and how its pointer becomes one (for registrations whose
// types are known only at run time).
using Exposure = Detail::Exposure;

}  // namespace Engine::DI
