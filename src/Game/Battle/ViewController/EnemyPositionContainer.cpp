/*
 * Turns formation coordinates into world positions, read from the transforms at each call.
 */
#include "Game/Battle/ViewController/EnemyPositionContainer.h"

namespace Game::Battle::ViewController {

glm::vec3 EnemyPositionContainer::SpawnPosition() const {
  const Engine::Transform* spawner = enemySpawner.Get();
  return spawner != nullptr ? spawner->Position() : GetTransform().Position();
}

// The indexers do not check bounds, so both range tests come first; on false, position is left
// untouched.
bool EnemyPositionContainer::TryGetPosition(int x, int y, glm::vec3& position) const {
  if (x < 0 || x >= enemiesPositions.Count()) return false;
  const Column& column = enemiesPositions[x];
  if (y < 0 || y >= column.Count()) return false;
  const EnemyPosition* slot = column[y].Get();
  if (slot == nullptr) return false;
  position = slot->Position();
  return true;
}

}  // namespace Game::Battle::ViewController
