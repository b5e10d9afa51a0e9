/*
 * Describes where a transform sits in its hierarchy by following Parent() links upward until a
 * null parent marks the end.
 */
#include "Quillfern/Helpers/Extensions/ExtensionsTransform.h"

#include <algorithm>

namespace Quillfern::Helpers::Extensions {

int ExtensionsTransform::GetNestingDepth(const Engine::Transform& transform) {
  int depth = 0;
  for (const Engine::Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) ++depth;
  return depth;
}

// The transform itself is entered first, so the chain is never empty and its last element is the
// root.
std::vector<Engine::Transform*> ExtensionsTransform::GetAscending(Engine::Transform& transform) {
  std::vector<Engine::Transform*> chain;
  for (Engine::Transform* current = &transform; current != nullptr; current = current->Parent()) {
    chain.push_back(current);
  }
  return chain;
}

std::string ExtensionsTransform::GetScenePath(const Engine::Transform& transform) {
  std::vector<const Engine::Transform*> chain;
  for (const Engine::Transform* current = &transform; current != nullptr; current = current->Parent()) {
    chain.push_back(current);
  }
  std::string path;
  // The chain was gathered from the leaf up, so it is read backwards to put the root first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += '/';
    path += (*it)->GetName();
  }
  return path;
}

}  // namespace Quillfern::Helpers::Extensions
