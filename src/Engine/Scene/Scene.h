#pragma once
// A loaded scene: its name, the file it came from and its root objects, which it owns.
// Scenes belong to the SceneManager; a Scene& is valid until that scene is unloaded.
// A scene knows the scope its ScopeContext built, which injects its components (see
// Component.h for when).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Object/GameObject.h"

namespace Engine {

class Application;
namespace DI {
class Scope;
class ScopeContext;
}  // namespace DI

class Scene {
 public:
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return name; }
  // The file it was read from; empty for scenes made in code.
  const std::string& GetPath() const { return path; }
  Application& GetApplication() const { return *application; }

  std::size_t RootCount() const { return roots.size(); }
  GameObject& GetRoot(std::size_t index) const { return *roots[index]; }
  std::vector<GameObject*> GetRootGameObjects() const;

  // A new root object, active unless told otherwise.
  GameObject& CreateGameObject(std::string name, bool active = true);
  // A root by name, or an object below one by path ("Canvas/Panel/Button").
  GameObject* Find(std::string_view path) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots) {
      if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  // Appends to out.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& root : roots) root->GetComponentsInChildren<T>(out, includeInactive);
  }

  // The scope of this scene's ScopeContext while it lives; null without one.
  DI::Scope* GetScope() const { return scope; }
  // What injects this scene's components: its own scope, else the root scope (the scope of
  // the DontDestroyOnLoad scene); null when there is neither.
  DI::Scope* InjectingScope() const;
  // Injects the components of root's hierarchy (inactive ones too) that ask for it and have
  // not been injected yet. Instantiate calls it before a new instance wakes.
  void InjectHierarchy(GameObject& root) const;
  // The same from a scope of the caller's choice (one made for this object alone).
  static void InjectHierarchy(GameObject& root, DI::Scope& from) { Inject(root, from); }
  // The same for every root.
  void InjectAll() const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Transform;
  friend class DI::ScopeContext;

  Scene(Application& application, std::string name, std::string path);
  static void Inject(GameObject& object, DI::Scope& from);

  Application* application;
  std::string name;
  std::string path;
  std::vector<std::unique_ptr<GameObject>> roots;
  DI::Scope* scope = nullptr;
};

}  // namespace Engine
