#pragma once
// Copies a game object and its children (see Object::Instantiate). Components are made
// through the registry and their fields copied through their field tables, so a component
// type that is not registered is left out (with a warning). A reference to an object inside
// the copied hierarchy points at its copy; one to anything outside keeps its target.

namespace Engine {

class GameObject;
class Scene;
class Transform;

class ObjectCloner {
 public:
  // The copy goes under parent (keeping the original's local position, rotation and scale),
  // or to scene's roots when parent is null. Awake/OnEnable run once it is complete.
  static GameObject* Clone(const GameObject& original, Scene& scene, Transform* parent);
};

}  // namespace Engine
