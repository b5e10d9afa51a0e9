#pragma once
// A piece of behaviour or data attached to a GameObject. Derive from it, override the
// life-cycle calls you need and add the component with GameObject::AddComponent<T>(); a
// component type never needs a constructor of its own (the owner is passed to the base
// behind the scenes).
//
// Life-cycle order, driven by the application's PlayerLoop:
//  0. Injection: a component type with a public Construct(DI::Resolver&) and/or
//     Inject(DI::Resolver&) gets them called once, from its scene's scope (see
//     DI::ScopeContext; a scene without one, and the DontDestroyOnLoad scene, use the root
//     scope), before its Awake: when the scope is built for the components already in the
//     scene (inactive ones too), before the objects of a template or clone wake, and else
//     just before Awake. A component registered in the scope is injected by its registration
//     instead, with its named values. No scope, no injection.
//  1. Awake: once, the first time the object is active in the hierarchy: at AddComponent
//     when it already is, otherwise when it is activated. Scenes and templates call it after
//     every object of the file exists and every reference is resolved. Runs even while the
//     component is disabled. Components that become active together (one SetActive, one
//     scene or template, one clone) wake in ascending WakeOrder(), in hierarchy order within
//     one value; each gets its Awake and OnEnable before the next one's. A scope context
//     has the lowest WakeOrder, so it wakes (and builds its scope) before anything else of
//     its scene.
//  2. OnEnable: whenever the component becomes enabled on an active object (right after
//     Awake the first time).
//  3. Start: once, before the component's first FixedUpdate or Update, in the start pass at
//     the beginning of a frame (and again just before Update, for components enabled during
//     the fixed steps). Components created or enabled during Update start next frame. One
//     pass starts its components in ascending WakeOrder, then in the order they were
//     enabled, so a scope context starts its scope's services (IStartable) before the
//     ordinary components of its scene start.
//  4. Each frame while active and enabled, in the order the components started:
//     FixedUpdate per fixed step, Update, then routines/timers/tweens, then LateUpdate.
//  5. OnDisable: when it stops being active and enabled (SetEnabled(false), SetActive(false)
//     of the object or a parent).
//  6. Destroy marks the component at once: no more calls from then on, and Refs to it read
//     empty. It takes effect at the end of the frame: OnDisable (if enabled) then OnDestroy
//     (if Awake ran), then it is freed. A destroyed game object runs OnDisable over its whole
//     hierarchy, then OnDestroy over it, parents before children. Unloading a scene runs
//     OnDisable over every object of the scene, then OnDestroy over every object, then frees
//     them all, and only then disposes the scene's scope. Every object of the unloading scene
//     is marked first, so in its OnDisable/OnDestroy a Ref to another object of the scene reads
//     empty: what teardown must reach (a service to unsubscribe from) is held as the pointer
//     injection gave, which stays valid until the scope is disposed.
//
// The update lists are never changed while they are walked: new components join at the
// start pass, destroyed ones leave after the frame.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Object/ComponentType.h"
#include "Engine/Object/Object.h"

namespace Engine {

class Logger;
class PlayerLoop;
class Scene;
class Time;

namespace DI {
class Resolver;
class Scope;
}  // namespace DI

class Component : public Object {
 public:
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject; }
  Transform& GetTransform() const;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Between OnEnable and OnDisable, and not destroyed.
  bool IsActiveAndEnabled() const { return on && !destroyed; }

  // The registered type name ("ButtonView"); the C++ name when the type is not registered.
  std::string_view TypeName() const override;
  // A component's name is its object's name.
  void SetName(std::string value) override;

  Time& GetTime() const;
  Logger& GetLogger() const;

  // Finders of the owning object (see GameObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  using Object::Instantiate;
  // An instance of the template <ContentDir>/templates/<name>.json; null (and a logged
  // message) when it cannot be read. Null parent: a root of the active scene.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr) const;

 protected:
  // Only valid inside GameObject::AddComponent (and the GameObject's own Transform).
  Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults note that the type has nothing to do there, and the loop stops calling them.
  // So an override must not call these base versions.
  virtual void FixedUpdate() { idleCalls |= IdleFixedUpdate; }
  virtual void Update() { idleCalls |= IdleUpdate; }
  virtual void LateUpdate() { idleCalls |= IdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Lower values wake first among components activated together (see the order above):
  // singletons wake before the components that use them. 0 for ordinary components.
  virtual int WakeOrder() const { return 0; }

 private:
  friend class GameObject;
  friend class PlayerLoop;
  template <class T>
  friend T* ComponentCast(const Component* component);
  friend class Scene;

  // True the first time: the registration that names a component and its scene's scope may
  // both reach it, and only the first injects (see DI/Injection.h).
  friend bool ClaimInjection(Component& component) {
    if (component.injected) return false;
    component.injected = true;
    return true;
  }

  static GameObject& ConstructingOwner();
  // Injects it from scope unless it was injected already or asks for nothing; a failure is
  // logged as an Exception with this component as context.
  void InjectFrom(DI::Scope& scope) noexcept;
  // Runs one life-cycle call. An exception it lets out is logged as an Exception with this
  // component as context and goes no further: one faulty component must not stop the frame.
  void Call(void (Component::*call)(), const char* callName) noexcept;
  // Brings Awake/OnEnable/OnDisable in line with the object's state.
  void Refresh();
  void BaseSetName(std::string value) { Object::SetName(std::move(value)); }

  GameObject* gameObject;
  // Set by AddComponent (and for the Transform); null for a component made any other way,
  // which the finders then test with dynamic_cast.
  const ComponentType* componentType = nullptr;
  int loopIndex = -1;  // place in the loop's update list once started
  // Places in the loop's lists of FixedUpdate, Update and LateUpdate calls; -1 once it is
  // known not to need that call (or before it starts).
  int callIndex[3] = {-1, -1, -1};
  static constexpr std::uint8_t IdleFixedUpdate = 1;
  static constexpr std::uint8_t IdleUpdate = 2;
  static constexpr std::uint8_t IdleLateUpdate = 4;
  std::uint8_t idleCalls = 0;  // the per-frame calls whose default ran
  bool enabled = true;
  bool awoken = false;
  bool on = false;  // OnEnable ran and OnDisable has not
  bool started = false;
  bool queuedForStart = false;
  bool injected = false;
  // Calls the type's Construct/Inject; set by AddComponent for types that have them.
  void (*injector)(Component& component, DI::Resolver& resolver) = nullptr;
  bool lifeCycle = true;  // false for Transform, which has no life-cycle calls
};

// dynamic_cast<T*>(component) for the finders, answered from the component type's table of
// kept answers. T may be const; a cross-cast to an interface still casts, but only on a hit.
template <class T>
T* ComponentCast(const Component* component) {
  using Query = std::remove_cv_t<T>;
  auto* mutableComponent = const_cast<Component*>(component);
  if constexpr (std::is_same_v<Query, Component>) {
    return mutableComponent;
  } else {
    if (component == nullptr) return nullptr;
    const ComponentType* type = component->componentType;
    const std::size_t query = ComponentType::QueryIndex<Query>();
    if (type == nullptr || query == ComponentType::NoQuery) return dynamic_cast<T*>(mutableComponent);
    ComponentType::Answer answer = type->Known(query);
    if (answer == ComponentType::Answer::Unknown) {
      const bool yes = dynamic_cast<T*>(mutableComponent) != nullptr;
      type->Remember(query, yes);
      answer = yes ? ComponentType::Answer::Yes : ComponentType::Answer::No;
    }
    if (answer == ComponentType::Answer::No) return nullptr;
    if constexpr (std::is_base_of_v<Component, Query>) {
      return static_cast<T*>(mutableComponent);
    } else {
      return dynamic_cast<T*>(mutableComponent);
    }
  }
}

}  // namespace Engine

// The finders above are defined with GameObject; including it here lets a component's own
// source include only this header.
#include "Engine/Object/GameObject.h"
