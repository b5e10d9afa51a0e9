#include "Engine/DI/ScopeContext.h"

#include "Engine/Application.h"

namespace Engine::DI {

ScopeContext* ScopeContext::FindRoot(SceneManager& scenes) {
  for (ScopeContext* context : scenes.FindObjectsOfType<ScopeContext>(true)) {
    if (context->IsRoot() && context->scope != nullptr && !context->IsDestroyed()) return context;
  }
  return nullptr;
}

void ScopeContext::Awake() {
  SceneManager& scenes = GetApplication().Scenes();
  ContainerBuilder builder;
  Configure(builder);
  if (IsRoot()) {
    Object::DontDestroyOnLoad(&GetGameObject());
    scope = builder.Build();
    return;
  }
  ScopeContext* root = FindRoot(scenes);
  scope = root != nullptr ? builder.Build(*root->scope) : builder.Build();
}

void ScopeContext::FixedUpdate() {
  if (scope != nullptr && !scope->IsDisposed()) scope->FixedTick();
}

void ScopeContext::Update() {
  if (scope != nullptr && !scope->IsDisposed()) scope->Tick();
}

void ScopeContext::LateUpdate() {
  if (scope != nullptr && !scope->IsDisposed()) scope->LateTick();
}

void ScopeContext::OnDestroy() {
  // A root disposes its children first; a child already disposed that way is left alone.
  if (scope != nullptr && !scope->IsDisposed()) scope->Dispose();
  scope.reset();
}

}  // namespace Engine::DI
