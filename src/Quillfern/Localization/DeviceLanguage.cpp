/*
 * Finds a language's spelling by a linear search of the list that also serves header cells.
 */
#include "Quillfern/Localization/DeviceLanguage.h"

namespace Quillfern::Localization {

std::optional<std::string_view> LanguageName(DeviceLanguage language) {
  for (const auto& entry : EnumEntries(DeviceLanguage{})) {
    if (entry.Value == language) return entry.Name;
  }
  return std::nullopt;
}

}  // namespace Quillfern::Localization
