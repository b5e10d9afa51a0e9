#include "Engine/DI/ScopeContext.h"

#include "Engine/Application.h"
#include "Engine/Scene/PlayerLoop.h"

namespace Engine::DI {

Component* Detail::InstantiateForRegistration(SceneManager& scenes, const std::string& templateName,
                                              Resolver& resolver,
                                              Component* (*take)(GameObject& instance, Resolver& resolver)) {
  const PlayerLoop::WakeBatch batch(scenes.GetApplication().Loop());
  GameObject* instance = scenes.Instantiate(templateName);
  return instance != nullptr ? take(*instance, resolver) : nullptr;
}

ScopeContext* ScopeContext::FindRoot(SceneManager& scenes) {
  for (ScopeContext* context : scenes.FindObjectsOfType<ScopeContext>(true)) {
    if (context->IsRoot() && context->scope != nullptr && !context->IsDestroyed()) return context;
  }
  return nullptr;
}

void ScopeContext::Awake() {
  SceneManager& scenes = GetApplication().Scenes();
  if (IsRoot() && FindRoot(scenes) != nullptr) {
    // The first scene opened again: the root that lives on keeps serving, and this copy of it
    // (with whatever it would make, a second storage say) goes.
    Object::Destroy(&GetGameObject());
    return;
  }
  ContainerBuilder builder;
  Configure(builder);
  // What building instantiates wakes once every component is injected, at the end of this.
  const PlayerLoop::WakeBatch batch(GetApplication().Loop());
  if (IsRoot()) {
    Object::DontDestroyOnLoad(&GetGameObject());
    scope = builder.Build();
  } else {
    ScopeContext* root = FindRoot(scenes);
    scope = root != nullptr ? builder.Build(*root->scope) : builder.Build();
  }
  Scene& scene = GetGameObject().GetScene();
  if (scene.scope != nullptr) {
    GetLogger().LogWarning("\"" + scene.GetName() + "\" already has a scope; this one injects none of its components",
                           this);
    return;
  }
  scene.scope = scope.get();
  claimed = &scene;
  scene.InjectAll();
  if (IsRoot()) {
    // Scenes without a scope of their own are injected from the root.
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) scenes.GetSceneAt(i).InjectAll();
  }
}

void ScopeContext::Start() {
  if (scope != nullptr && !scope->IsDisposed()) scope->Start();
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
  if (claimed != nullptr && claimed->scope == scope.get()) claimed->scope = nullptr;
  claimed = nullptr;
  if (scope == nullptr) return;
  // Disposed once the objects going now are freed: their OnDisable and OnDestroy may still
  // use the services. A root disposes its children first; one already disposed that way is
  // left alone.
  std::shared_ptr<Scope> retired = std::move(scope);
  GetApplication().Loop().AfterDestruction([retired] {
    if (!retired->IsDisposed()) retired->Dispose();
  });
}

}  // namespace Engine::DI
