#pragma once
// A scene component that owns a dependency scope. When it wakes it builds the scope from
// Configure; it drives the scope's entry points with its own frame calls (FixedTick in
// FixedUpdate, Tick in Update, LateTick in LateUpdate) and disposes the scope when destroyed.
//
// A root context (IsRoot) is kept across scene loads and is the parent of every other context
// woken while it lives, so a location scope resolves application services from it.
//
// The helpers below register components of the loaded scenes and templates, the scene-side
// registrations a container needs.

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

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Scope> scope;
};

// The first T in the loaded scenes, inactive objects included, found when the scope is built.
template <class T>
RegistrationBuilder<T> RegisterComponentInHierarchy(ContainerBuilder& builder, SceneManager& scenes) {
  return builder.RegisterComponentInScene<T>([&scenes]() -> T* { return scenes.FindObjectOfType<T>(true); });
}

// A T on a new instance of the template, made when first resolved; the scene owns it.
template <class T>
RegistrationBuilder<T> RegisterComponentInNewTemplate(ContainerBuilder& builder, SceneManager& scenes,
                                                      std::string templateName) {
  return builder.RegisterComponentFromTemplate<T>([&scenes, name = std::move(templateName)]() -> T* {
    GameObject* instance = scenes.Instantiate(name);
    return instance != nullptr ? instance->GetComponent<T>() : nullptr;
  });
}

}  // namespace Engine::DI
