#pragma once
// InstancePool: the copies of templates one fighter makes again and again (its projectiles, its
// spell effects), kept once they are done so a steady battle does not build a new object, its
// components and their names on every throw or cast. A copy is in use while it is active; the
// component on it deactivates it when it is done instead of destroying it, for as long as its
// keeper (the owner, see ProjectileAttackAnim::SetKeeper and SpellEffect::SetKeeper) lives,
// and Take hands it out again.
//
// The owner calls Clear when it goes: copies at rest are destroyed; copies still in use find
// their keeper gone and destroy themselves once done, as unkept ones always did.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "Engine/Object/Ref.h"

namespace Engine {
class GameObject;
class SceneManager;
}  // namespace Engine

namespace Game::Battle::ViewController {

class InstancePool {
 public:
  // A copy of templateName at position, turned to rotation (null: the template's own): a kept
  // one at rest, placed before it is activated again, else a new one placed before it wakes.
  // Null when the template cannot be made.
  Engine::GameObject* Take(Engine::SceneManager& scenes, const std::string& templateName, const glm::vec3& position,
                           const glm::quat* rotation);
  void Clear();
  std::size_t Size() const { return copies.size(); }

 private:
  struct Copy {
    std::string Template;
    Engine::Ref<Engine::GameObject> Object;
  };
  std::vector<Copy> copies;
};

}  // namespace Game::Battle::ViewController
