#pragma once
// ResourcesInfo: the resource catalogue (authored in data/assets/Resources.json and registered
// in the application scope) and the template of the flying resource label. Ids are matched
// ignoring letter case here, unlike the stock and prices, so "Coin" in a table still finds
// the coin icon.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Economy/Data/ResourceInfo.h"

namespace Game::Economy::Data {

class ResourcesInfo : public Engine::Asset {
 public:
  // The template a flying resource label is made from.
  const std::string& ResourceUI() const { return resourceUI; }
  const std::vector<ResourceInfo>& Resources() const { return resources; }
  void SetResources(std::vector<ResourceInfo> value) { resources = std::move(value); }

  // The first entry whose id equals resourceId ignoring letter case; false and null when none.
  bool TryGetResourceInfo(std::string_view resourceId, const ResourceInfo*& resourceInfo) const;
  // False and empty when the id has no entry; otherwise the entry's icon, and whether it is set.
  bool TryGetIcon(std::string_view resourceId, std::string& icon) const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("resourceUI", &ResourcesInfo::resourceUI),
                      Engine::Field("resources", &ResourcesInfo::resources)};
  }

 private:
  std::string resourceUI;
  std::vector<ResourceInfo> resources;
};

}  // namespace Game::Economy::Data
