/*
 * Lends out copies of templates and takes them back without being told: a copy counts as returned
 * once its object is inactive. Take searches the list in order and instantiates only when no
 * resting copy of that template is found.
 */
#include "Game/Battle/ViewController/InstancePool.h"

#include <algorithm>

#include "Engine/Object/GameObject.h"
#include "Engine/Object/Transform.h"
#include "Engine/Scene/SceneManager.h"

namespace Game::Battle::ViewController {

Engine::GameObject* InstancePool::Take(Engine::SceneManager& scenes, const std::string& templateName,
                                       const glm::vec3& position, const glm::quat* rotation) {
  // Copies gone with their scene are forgotten first, so the list does not grow with them.
  std::erase_if(copies, [](const Copy& copy) { return !copy.Object.IsAlive(); });
  // The purge above leaves only live references, so object is used without a null check. With two
  // copies of a template both active, a third Take builds a third.
  for (Copy& copy : copies) {
    Engine::GameObject* object = copy.Object.Get();
    if (copy.Template != templateName || object->ActiveSelf()) continue;
    object->GetTransform().SetPosition(position);
    if (rotation != nullptr) object->GetTransform().SetRotation(*rotation);
    object->SetActive(true);
    return object;
  }
  Engine::GameObject* made = scenes.Instantiate(templateName, nullptr, [&position, rotation](Engine::GameObject& instance) {
    instance.GetTransform().SetPosition(position);
    if (rotation != nullptr) instance.GetTransform().SetRotation(*rotation);
  });
  if (made != nullptr) copies.push_back({templateName, made});
  return made;
}

void InstancePool::Clear() {
  // Active copies are only dropped from the list, so their flight or effect can play out.
  for (Copy& copy : copies) {
    Engine::GameObject* object = copy.Object.Get();
    if (object != nullptr && !object->ActiveSelf()) Engine::Object::Destroy(object);
  }
  copies.clear();
}

}  // namespace Game::Battle::ViewController
