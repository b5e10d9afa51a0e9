#pragma once
// A scene component that owns a dependency scope and injects its scene's components. In
// this order:
//  1. It wakes before every other component of its scene (the lowest WakeOrder) and builds
//     the scope from Configure (see Scope for what building runs, Initialize included).
//  2. It registers the scope with its scene and injects every component of the scene that
//     asks for it and was not injected by a registration, inactive ones included; objects
//     that building instantiated wake only after that. From then on what the scene gains
//     (templates, clones, AddComponent) is injected before it wakes (see Component.h).
//  3. Its Start, the first of its scene's start pass, runs Start on the scope's IStartables,
//     so services are initialised and started before any ordinary component starts.
//  4. It drives the other entry points with its own frame calls (FixedTick in FixedUpdate,
//     Tick in Update, LateTick in LateUpdate).
//  5. When destroyed it stops injecting, and disposes the scope after the objects going with
//     it are freed (PlayerLoop::AfterDestruction): when its scene unloads, every OnDisable
//     and OnDestroy of the scene still finds the services alive.
// A scene has one scope: a second context in it logs a warning and injects nothing.
//
// A root context (IsRoot) is kept across scene loads and is the parent of every other context
// woken while it lives, so a location scope resolves application services from it. It
// injects the DontDestroyOnLoad scene and every scene without a scope of its own.
//
// The helpers below register components of the loaded scenes and templates, the scene-side
// registrations a container needs.

#include <limits>
#include <memory>
#include <string>

#include "Engine/DI/ContainerBuilder.h"
#include "Engine/DI/Scope.h"
#include "Engine/Object/Component.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine::DI {

class ScopeContext : public Component {
 public:
  // Null before Awake and after destruction.
  Scope* GetScope() const { return scope.get(); }
  virtual bool IsRoot() const { return false; }

  // The awake root context of the application's loaded scenes, if any.
  static ScopeContext* FindRoot(SceneManager& scenes);

 protected:
  virtual void Configure(ContainerBuilder& builder) = 0;

  int WakeOrder() const override { return std::numeric_limits<int>::min(); }
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Scope> scope;
  Scene* claimed = nullptr;  // the scene this scope injects
};

// The first T in the loaded scenes, inactive objects included, found when the scope is built.
template <class T>
RegistrationBuilder<T> RegisterComponentInHierarchy(ContainerBuilder& builder, SceneManager& scenes) {
  return builder.RegisterComponentInScene<T>([&scenes]() -> T* { return scenes.FindObjectOfType<T>(true); });
}

namespace Detail {
// Instantiates the template and hands the instance to take (which finds and injects the
// component) before anything of it wakes.
Component* InstantiateForRegistration(SceneManager& scenes, const std::string& templateName, Resolver& resolver,
                                      Component* (*take)(GameObject& instance, Resolver& resolver));
}  // namespace Detail

// A T on a new instance of the template, made when first resolved; the scene owns it. The T
// is injected by this registration (with its named values), the rest of the instance by the
// scope of the scene it lands in, all before the instance wakes.
template <class T>
RegistrationBuilder<T> RegisterComponentInNewTemplate(ContainerBuilder& builder, SceneManager& scenes,
                                                      std::string templateName) {
  return builder.RegisterComponentFromTemplate<T>([&scenes, name = std::move(templateName)](Resolver& resolver) -> T* {
    Component* made = Detail::InstantiateForRegistration(
        scenes, name, resolver, [](GameObject& instance, Resolver& by) -> Component* {
          T* component = instance.GetComponent<T>();
          if (component != nullptr) Engine::DI::Detail::InjectInto<T>(component, by);
          return component;
        });
    return static_cast<T*>(made);
  });
}

}  // namespace Engine::DI
