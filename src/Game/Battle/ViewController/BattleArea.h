#pragma once
// BattleArea: the box of the battlefield, centre and size authored in the scene. Targeting
// ignores entities outside it. The bounds are strict on x and z (an entity exactly on the
// border is outside) and y is ignored.

#include <glm/vec3.hpp>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Battle::ViewController {

class BattleEntity;

class BattleArea : public Engine::Component {
 public:
  // False for a null or destroyed entity.
  bool IsEntityInArea(const BattleEntity* entity) const;
  // Inline: every target search asks it of every candidate.
  bool IsPositionInArea(const glm::vec3& position) const {
    const float halfX = size.x / 2;
    const float halfZ = size.z / 2;
    return center.x - halfX < position.x && position.x < center.x + halfX && center.z - halfZ < position.z &&
           position.z < center.z + halfZ;
  }

  const glm::vec3& Center() const { return center; }
  const glm::vec3& Size() const { return size; }
  void SetBounds(const glm::vec3& areaCenter, const glm::vec3& areaSize) {
    center = areaCenter;
    size = areaSize;
  }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("center", &BattleArea::center), Engine::Field("size", &BattleArea::size)};
  }

 private:
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
};

}  // namespace Game::Battle::ViewController
