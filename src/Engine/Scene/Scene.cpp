/*
 * Root objects are held by unique_ptr in a scene's roots, and lookups hand out plain pointers into
 * that ownership. Injection starts by picking one scope, the scene's own or that of the kept
 * scene, and then walks the hierarchy with it; when neither scope exists, nothing is injected.
 */
#include "Engine/Scene/Scene.h"

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

Scene::Scene(Application& owner, std::string sceneName, std::string file)
    : application(&owner), name(std::move(sceneName)), path(std::move(file)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (const auto& root : roots) out.push_back(root.get());
  return out;
}

GameObject& Scene::CreateGameObject(std::string objectName, bool active) {
  roots.push_back(GameObject::Make(*this, nullptr, std::move(objectName), active));
  GameObject& object = *roots.back();
  object.RefreshActive();
  return object;
}

// For "Canvas/Panel/Button" the root "Canvas" is matched here and "Panel/Button" is left to its
// Transform. The first root of that name decides: if the rest is not found below it, later roots
// with the same name are not tried.
GameObject* Scene::Find(std::string_view objectPath) const {
  const std::size_t slash = objectPath.find('/');
  const std::string_view rootName = objectPath.substr(0, slash);
  if (rootName.empty()) return nullptr;
  for (const auto& root : roots) {
    if (root->GetName() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    Transform* found = root->GetTransform().Find(objectPath.substr(slash + 1));
    return found != nullptr ? &found->GetGameObject() : nullptr;
  }
  return nullptr;
}

DI::Scope* Scene::InjectingScope() const {
  if (scope != nullptr) return scope;
  Scene& kept = application->Scenes().DontDestroyOnLoadScene();
  return &kept != this ? kept.scope : nullptr;
}

void Scene::InjectHierarchy(GameObject& root) const {
  DI::Scope* from = InjectingScope();
  if (from != nullptr) Inject(root, *from);
}

void Scene::InjectAll() const {
  DI::Scope* from = InjectingScope();
  if (from == nullptr) return;
  // By index: an Inject may make objects (they are injected as they wake).
  for (std::size_t i = 0; i < roots.size(); ++i) Inject(*roots[i], *from);
}

// Goes depth first, an object's own components before its children. Sizes are read again at each
// step, so a component or child appended by InjectFrom is reached too and no iterator is left
// dangling.
void Scene::Inject(GameObject& object, DI::Scope& from) {
  for (std::size_t i = 0; i < object.components.size(); ++i) object.components[i]->InjectFrom(from);
  for (std::size_t i = 0; i < object.children.size(); ++i) Inject(*object.children[i], from);
}

}  // namespace Engine
