#pragma once
// A node of a scene: a name, an active flag, the components (a Transform first, always) and
// the child objects, all owned here. Parents and scenes own their objects; game code never
// holds one by pointer across frames (keep a Ref<GameObject>).
//
// Finders see disabled components, and destroyed ones until the end of the frame (check
// IsDestroyed when it matters); "includeInactive" decides whether objects that are inactive
// in the hierarchy are searched.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/DI/Injection.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Object.h"

namespace Engine {

class PlayerLoop;
class Scene;
class SceneManager;
class Transform;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string_view TypeName() const override { return "GameObject"; }
  void SetName(std::string value) override;

  Transform& GetTransform() const { return *transform; }
  Scene& GetScene() const { return *scene; }
  GameObject* GetParent() const { return parent; }

  bool ActiveSelf() const { return activeSelf; }
  // Active itself and every parent active.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Runs OnEnable/OnDisable (and a first Awake) on the components of this object and its
  // children whose state changes.
  void SetActive(bool value);

  // Layer 0..31: ray casts and cameras choose objects by a mask of layers (bit 1 << layer).
  int GetLayer() const { return layer; }
  // Values outside 0..31 are clamped into it.
  void SetLayer(int value);
  // One free-form label per object ("MainCamera" marks the main camera); "Untagged" by default.
  const std::string& GetTag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }

  // A new child, active unless told otherwise.
  GameObject& CreateChild(std::string name, bool active = true);
  std::size_t ChildCount() const { return children.size(); }
  GameObject& GetChild(std::size_t index) const { return *children[index]; }

  // Awake and OnEnable run at once when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Appends to out, so a caller can reuse one vector.
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  std::size_t ComponentCount() const { return components.size(); }
  Component& GetComponentAt(std::size_t index) const { return *components[index]; }

 private:
  friend class Component;
  friend class PlayerLoop;
  friend class Scene;
  friend class SceneManager;
  friend class Transform;

  GameObject(Scene& scene, GameObject* parent, std::string name, bool active);
  static std::unique_ptr<GameObject> Make(Scene& scene, GameObject* parent, std::string name, bool active);
  // Counts a change of the scene's structure made at this object; when the object is a UI
  // element (it has a RectTransform) it is a layout change too, so the canvases lay out again
  // for it but not for the objects of the 3D world coming and going.
  void MarkStructureChanged(bool uiElement) const;
  bool IsUiElement() const;
  // True when it or an object below it is a UI element.
  bool HoldsUiElement() const;

  // Makes this the owner of the components constructed while it lives (see Component()).
  class ConstructionScope {
   public:
    explicit ConstructionScope(GameObject& owner) : outer(ConstructingOwner()) { ConstructingOwner() = &owner; }
    ~ConstructionScope() { ConstructingOwner() = outer; }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    GameObject* outer;
  };
  static GameObject*& ConstructingOwner();
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive();
  void MarkActive(PlayerLoop& loop);
  void MarkDestroyed();
  void CallOnDisable();
  void CallOnDestroy();
  // The list that owns this object: the parent's children or the scene's roots.
  std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
  std::unique_ptr<GameObject> Detach();
  void SetSceneRecursive(Scene& value);
  void EraseComponent(const Component& component);

  template <class T>
  static T* Find(const std::unique_ptr<Component>& component) {
    return ComponentCast<T>(component.get());
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  std::vector<std::unique_ptr<Component>> components;  // [0] is the Transform
  std::vector<std::unique_ptr<GameObject>> children;
  Transform* transform = nullptr;
  Scene* scene;
  GameObject* parent;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf;
  bool activeInHierarchy = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
  std::unique_ptr<T> component;
  {
    const ConstructionScope scope(*this);
    component = std::make_unique<T>(std::forward<Args>(args)...);
  }
  component->componentType = &ComponentType::Of<T>();
  if constexpr (DI::Detail::HasConstruct<T> || DI::Detail::HasInject<T>) {
    component->injector = [](Component& target, DI::Resolver& resolver) {
      DI::Detail::InjectInto<T>(static_cast<T*>(&target), resolver);
    };
  }
  T& result = *component;
  Attach(std::move(component));
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components) {
    if (T* found = Find<T>(component)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& component : components) {
    if (T* found = Find<T>(component)) out.push_back(found);
  }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  GetComponents(out);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* object = this; object != nullptr; object = object->parent) {
    if (!includeInactive && !object->activeInHierarchy) continue;
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* found = GetComponent<T>()) return found;
  for (const auto& child : children) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return;
  GetComponents(out);
  for (const auto& child : children) child->CollectInChildren(out, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine

#include "Engine/Object/Transform.h"
