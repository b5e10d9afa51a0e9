#pragma once
// EnemyPositionContainer: the enemy formation of a location's battle field and the point new
// enemies appear at. A wave row's X picks the column, its Y the slot within it:
//
//   "enemiesPositions": {"columns": [{"positions": ["Column 0/Slot 0", "Column 0/Slot 1"]},
//                                    {"positions": ["Column 1/Slot 0"]}]},
//   "enemySpawner": "Enemy Spawner:Transform"
//
// Rows and each Column offer an indexer and Count, range-for, and a one-pass enumerator over
// their own list (MoveNext/Current/Reset; the position starts at -1 and Reset puts it back).
// TryGetPosition is the bounds-checked lookup the battle uses: a slot outside the formation,
// or one whose reference is empty, answers false.

#include <cstddef>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Battle/ViewController/EnemyPosition.h"

namespace Game::Battle::ViewController {

// The list and the enumerator shared by a column (of slots) and the row (of columns).
template <class Item>
class OnePassList {
 public:
  using Items = std::vector<Item>;

  int Count() const { return static_cast<int>(items.size()); }
  const Item& operator[](int index) const { return items[static_cast<std::size_t>(index)]; }
  Item& operator[](int index) { return items[static_cast<std::size_t>(index)]; }
  typename Items::const_iterator begin() const { return items.begin(); }
  typename Items::const_iterator end() const { return items.end(); }

  bool MoveNext() {
    if (position < Count()) ++position;
    return position < Count();
  }
  // Only valid after MoveNext answered true.
  const Item& Current() const { return (*this)[position]; }
  void Reset() { position = -1; }

  Items& List() { return items; }

 protected:
  Items items;

 private:
  int position = -1;
};

class EnemyPositionContainer : public Engine::Component {
 public:
  class Column : public OnePassList<Engine::Ref<EnemyPosition>> {
   public:
    static constexpr auto Fields() { return std::tuple{Engine::Field("positions", &Column::items)}; }
  };
  class Row : public OnePassList<Column> {
   public:
    static constexpr auto Fields() { return std::tuple{Engine::Field("columns", &Row::items)}; }
  };

  Row& Rows() { return enemiesPositions; }
  const Row& Rows() const { return enemiesPositions; }
  // The spawner's position; the container's own when it has no spawner.
  glm::vec3 SpawnPosition() const;
  void SetEnemySpawner(Engine::Transform* spawner) { enemySpawner = spawner; }

  // The slot of column x, place y; false outside the formation or for an empty slot.
  bool TryGetPosition(int x, int y, glm::vec3& position) const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("enemiesPositions", &EnemyPositionContainer::enemiesPositions),
                      Engine::Field("enemySpawner", &EnemyPositionContainer::enemySpawner)};
  }

 private:
  Row enemiesPositions;
  Engine::Ref<Engine::Transform> enemySpawner;
};

}  // namespace Game::Battle::ViewController
