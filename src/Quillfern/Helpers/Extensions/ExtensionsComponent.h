#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Transform.h"

namespace Quillfern::Helpers::Extensions {

struct ExtensionsComponent {
  // The index-th of a list of like items (rows, cards), cloning the first one as needed. An
  // empty cache is first filled with the T components of component and its children (inactive
  // ones too, so hidden rows are reused rather than cloned again). Null for a negative index
  // or when there is no T at all; otherwise the cached one, or, when the cache is too short,
  // clones of the first cached item under its parent until the cache holds index + 1, and
  // the last clone.
  template <class T>
  static T* GetChildOrClone(const Engine::Component& component, int index, std::vector<T*>& cache) {
    if (cache.empty()) component.GetGameObject().GetComponentsInChildren<T>(cache, true);
    if (index < 0 || cache.empty()) return nullptr;
    const auto wanted = static_cast<std::size_t>(index);
    if (wanted < cache.size()) return cache[wanted];
    T* first = cache.front();
    Engine::Transform* parent = first->GetTransform().Parent();
    while (cache.size() <= wanted) {
      Engine::GameObject* clone = Engine::Object::Instantiate(first->GetGameObject(), parent);
      T* copy = clone != nullptr ? clone->GetComponent<T>() : nullptr;
      if (copy == nullptr) return nullptr;
      cache.push_back(copy);
    }
    return cache.back();
  }
};

}  // namespace Quillfern::Helpers::Extensions
