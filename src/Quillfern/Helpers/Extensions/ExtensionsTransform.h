#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Object/Transform.h"

namespace Quillfern::Helpers::Extensions {

struct ExtensionsTransform {
  // The T of the descendant found by name (or path, "Panel/Button"); null when either is missing.
  template <class T>
  static T* Find(const Engine::Transform& transform, std::string_view name) {
    Engine::Transform* found = transform.Find(name);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
  }

  // How many ancestors the transform has: 0 for a root.
  static int GetNestingDepth(const Engine::Transform& transform);
  // The transform, its parent and so on up to the root.
  static std::vector<Engine::Transform*> GetAscending(Engine::Transform& transform);
  // "/Root/.../Name".
  static std::string GetScenePath(const Engine::Transform& transform);
};

}  // namespace Quillfern::Helpers::Extensions
