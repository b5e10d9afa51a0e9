/*
 * Looks up catalogue entries by a linear scan, with the icon lookup built on the entry lookup.
 */
#include "Game/Economy/Data/ResourcesInfo.h"

#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

namespace Game::Economy::Data {

using Quillfern::Helpers::Extensions::ExtensionsString;

bool ResourcesInfo::TryGetResourceInfo(std::string_view resourceId, const ResourceInfo*& resourceInfo) const {
  resourceInfo = nullptr;
  for (const ResourceInfo& entry : resources) {
    if (ExtensionsString::EqualsIgnoreCase(entry.id, resourceId)) {
      // Points into the resources vector, so the result is valid only until that list is replaced
      // or changed.
      resourceInfo = &entry;
      return true;
    }
  }
  return false;
}

bool ResourcesInfo::TryGetIcon(std::string_view resourceId, std::string& icon) const {
  icon.clear();
  const ResourceInfo* entry = nullptr;
  if (!TryGetResourceInfo(resourceId, entry)) return false;
  icon = entry->icon;
  // An entry without an icon gives false, just like an unknown id.
  return !icon.empty();
}

}  // namespace Game::Economy::Data
