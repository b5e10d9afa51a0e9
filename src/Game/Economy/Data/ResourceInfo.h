#pragma once
// ResourceInfo: one entry of the resource catalogue: a resource id and the sprite its price
// labels, building bubbles and the resource panel show.

#include <string>
#include <tuple>

#include "Engine/Reflection/Fields.h"

namespace Game::Economy::Data {

struct ResourceInfo {
  std::string id;
  // A sprite name; empty when the resource has no icon.
  std::string icon;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &ResourceInfo::id), Engine::Field("icon", &ResourceInfo::icon)};
  }
};

}  // namespace Game::Economy::Data
