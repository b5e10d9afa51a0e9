#pragma once
// A built container: the objects of one lifetime (the whole run, one location scene).
//
// Building a scope (ContainerBuilder::Build) runs, in this order:
//   1. in the order they were registered: scene components are found (if registered with a
//      finder) and injected, eager singletons are created and build callbacks run. Anything a
//      step resolves is completed on the spot, so a callback never sees a component uninjected.
//      Eager resolution in a chosen order is a callback; registered before the scene
//      components, it also comes before what their injection would pull in;
//   2. every registration exposed as an entry-point interface is created, in registration order;
//   3. Initialize on every IInitializable, in registration order.
// A ScopeContext then injects the components of its scene that no registration named.
// Start on every IStartable runs once, from Start(): a ScopeContext calls it in its own Start,
// before any ordinary component of its scene starts. A scope that nobody starts starts itself
// on the first call of FixedTick, Tick or LateTick, whichever comes first.
//
// A child scope resolves from itself first, then from its parents; a parent never sees its
// children. Each scope drives only its own entry points; the game loop ticks every live scope.
// Disposing a scope disposes its live children first, then calls Dispose on the IDisposables
// it owns (not on scene components or borrowed instances) and releases them, in reverse order
// of creation (dependents before their
// dependencies). Parents are never touched. Dispose scopes between frames: a tick that
// disposes its own scope ends that frame's calls, but it is itself destroyed under its feet.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Registration.h"
#include "Engine/DI/Resolver.h"

namespace Engine::DI {

class Scope {
 public:
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  template <class T>
  T& Resolve() {
    return Resolver(*this, nullptr, nullptr).Resolve<T>();
  }
  template <class T>
  T* TryResolve() {
    return Resolver(*this, nullptr, nullptr).TryResolve<T>();
  }
  template <class T>
  std::vector<T*> ResolveAll() {
    return Resolver(*this, nullptr, nullptr).ResolveAll<T>();
  }
  template <class T>
  bool IsRegistered() {
    return Resolver(*this, nullptr, nullptr).IsRegistered<T>();
  }

  Scope* Parent() const { return parent; }

  // Fills an object the scope neither made nor registered (a scene component):
  // inject(Resolver&) resolves from this scope, with no named values.
  template <class F>
  void InjectUnregistered(F&& inject) {
    Resolver resolver(*this, nullptr, nullptr);
    inject(resolver);
  }
  // True while a registration of type, here or in a parent, is being made: what its factory
  // instantiates is left to that registration, which injects it with its named values.
  bool IsCreating(std::type_index type) const;

  // Each does nothing once the scope is disposed. Start runs the IStartables once.
  void Start();
  void FixedTick();
  void Tick();
  void LateTick();
  bool IsStarted() const { return started; }

  void Dispose();
  bool IsDisposed() const { return disposed; }

  // What this scope registers, one line each in registration order: the registered type and
  // the types it is exposed as ("Game::Battle::BattleController as IStartable, BattleController").
  // For tests that pin a scope's contents and for diagnostics; parents are not included.
  std::vector<std::string> Describe() const;

 private:
  friend class ContainerBuilder;
  friend class Resolver;
  enum class State { Empty, Creating, Ready };
  struct Slot {
    std::unique_ptr<Detail::Registration> Entry;
    Detail::Created Instance;
    State Status = State::Empty;
    Detail::Cast AsDisposable = nullptr;
    bool Driven = false;  // exposed as some entry-point interface
  };
  struct Binding {
    std::size_t Slot;
    Detail::Cast Convert;
  };

  Scope(Scope* parent, std::vector<std::unique_ptr<Detail::Registration>> registrations);
  void Build(const std::vector<Detail::BuildStep>& steps);

  const std::vector<Binding>* Bindings(std::type_index type) const;
  void* Get(const Binding& binding, const Resolver* requester);
  void Activate(std::size_t index, const Resolver* requester);
  template <class I>
  void Drive(const std::vector<Binding>& list, void (I::*operation)());

  Scope* parent;
  std::vector<Scope*> children;
  std::vector<Slot> slots;
  std::unordered_map<std::type_index, std::vector<Binding>> bindings;
  // Slot indices in the order their objects became available.
  std::vector<std::size_t> created;
  std::vector<Binding> initializables, startables, tickables, lateTickables, fixedTickables;
  bool started = false;
  bool disposed = false;
};

}  // namespace Engine::DI
