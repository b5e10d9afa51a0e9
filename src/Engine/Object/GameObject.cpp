#include "Engine/Object/GameObject.h"

#include "Engine/Application.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/Scene.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

GameObject*& GameObject::ConstructingOwner() {
  thread_local GameObject* owner = nullptr;
  return owner;
}

GameObject::GameObject(Scene& owningScene, GameObject* parentObject, std::string objectName, bool active)
    : Object(owningScene.GetApplication(), std::move(objectName)),
      scene(&owningScene),
      parent(parentObject),
      activeSelf(active) {
  // A child made under an object that is going away goes with it.
  destroyed = parentObject != nullptr && parentObject->destroyed;
  std::unique_ptr<Component> own;
  {
    const ConstructionScope scope(*this);
    own.reset(new Transform());
  }
  own->lifeCycle = false;
  own->componentType = &ComponentType::Of<Transform>();
  own->destroyed = destroyed;
  transform = static_cast<Transform*>(own.get());
  components.push_back(std::move(own));
  // Nothing but a Transform yet: not a UI element until its RectTransform is attached.
  MarkStructureChanged(false);
}

GameObject::~GameObject() {
  const bool uiElement = IsUiElement();
  MarkStructureChanged(uiElement);
  if (uiElement) GetApplication().Changes().MarkRaycastTargets();
  // Children first, then the components newest first, the Transform last.
  children.clear();
  while (!components.empty()) components.pop_back();
}

std::unique_ptr<GameObject> GameObject::Make(Scene& owningScene, GameObject* parentObject, std::string objectName,
                                             bool active) {
  return std::unique_ptr<GameObject>(new GameObject(owningScene, parentObject, std::move(objectName), active));
}

void GameObject::SetName(std::string value) {
  for (auto& component : components) component->BaseSetName(value);
  Object::SetName(std::move(value));
}

void GameObject::SetLayer(int value) { layer = value < 0 ? 0 : (value > 31 ? 31 : value); }

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  RefreshActive();
}

GameObject& GameObject::CreateChild(std::string childName, bool active) {
  children.push_back(Make(*scene, this, std::move(childName), active));
  GameObject& child = *children.back();
  child.RefreshActive();
  return child;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  if (destroyed) added.destroyed = true;
  components.push_back(std::move(component));
  MarkStructureChanged(IsUiElement());
  added.Refresh();
}

namespace {

// Has an enabled layout group: its children's changes move their siblings.
bool ArrangesChildren(const GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (component.IsActiveAndEnabled() && ComponentCast<const UI::LayoutGroup>(&component) != nullptr) return true;
  }
  return false;
}

}  // namespace

void GameObject::MarkStructureChanged(bool uiElement) const {
  SceneChanges& changes = GetApplication().Changes();
  changes.MarkStructure();
  if (!uiElement) return;
  changes.MarkUiStructure();
  changes.MarkLayout(GetId());
  // A parent that arranges its children lays them out again; noted apart, since this object
  // may be gone by the next pass. (A group switched on later notes itself.)
  if (parent != nullptr && ArrangesChildren(*parent)) changes.MarkLayout(parent->GetId(), true);
}

bool GameObject::IsUiElement() const { return GetComponent<UI::RectTransform>() != nullptr; }

bool GameObject::HoldsUiElement() const {
  if (IsUiElement()) return true;
  for (const auto& child : children) {
    if (child->HoldsUiElement()) return true;
  }
  return false;
}

void GameObject::RefreshActive() {
  const bool now = activeSelf && (parent == nullptr || parent->activeInHierarchy);
  if (now == activeInHierarchy) return;
  // The UI elements below count for themselves when their components switch on or off.
  MarkStructureChanged(IsUiElement());
  if (now) {
    // The whole subtree is active before anything wakes, and it wakes in WakeOrder.
    const PlayerLoop::WakeBatch batch(GetApplication().Loop());
    MarkActive(GetApplication().Loop());
    return;
  }
  activeInHierarchy = false;
  // By index: a life-cycle call may add components or children.
  for (std::size_t i = 0; i < components.size(); ++i) components[i]->Refresh();
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->RefreshActive();
}

void GameObject::MarkActive(PlayerLoop& loop) {
  activeInHierarchy = true;
  for (const auto& component : components) {
    if (component->lifeCycle) loop.QueueWake(*component);
  }
  for (const auto& child : children) {
    if (child->activeSelf && !child->activeInHierarchy) child->MarkActive(loop);
  }
}

void GameObject::MarkDestroyed() {
  destroyed = true;
  for (auto& component : components) component->destroyed = true;
  for (auto& child : children) child->MarkDestroyed();
}

void GameObject::CallOnDisable() {
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (component.lifeCycle && component.on) {
      component.on = false;
      component.Call(&Component::OnDisable, "OnDisable");
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->CallOnDisable();
}

void GameObject::CallOnDestroy() {
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component& component = *components[i];
    if (component.lifeCycle && component.awoken) {
      component.awoken = false;
      component.Call(&Component::OnDestroy, "OnDestroy");
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->CallOnDestroy();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() const {
  return parent != nullptr ? parent->children : scene->roots;
}

std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = OwnerList();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void GameObject::SetSceneRecursive(Scene& value) {
  scene = &value;
  for (auto& child : children) child->SetSceneRecursive(value);
}

void GameObject::EraseComponent(const Component& component) {
  for (auto it = components.begin() + 1; it != components.end(); ++it) {
    if (it->get() == &component) {
      // Asked before the erase: the component going may be the RectTransform itself.
      const bool uiElement = IsUiElement();
      components.erase(it);
      MarkStructureChanged(uiElement);
      if (uiElement) GetApplication().Changes().MarkRaycastTargets();
      return;
    }
  }
}

}  // namespace Engine
