#pragma once
// Reads an enum member from a table cell by its name, ignoring letter case:
//
//   DamageType type;
//   if (EnumParser::TryParse(cell, type)) ...   // "magicnormal" -> MagicNormal
//
// A cell may also name a member whose identifier begins with an underscore without it ("2" for
// _2). The cell is not trimmed: " Range" names nothing. Members are tried in ascending order of
// value, so of two names that differ only in case the smaller value wins. A failed read leaves
// the zero value, which every table treats as its default.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

namespace Game::Core::Utils {

class EnumParser final {
 public:
  template <class T>
  requires std::is_enum_v<T>
  static bool TryParse(std::string_view value, T& shape) {
    using Quillfern::Helpers::Extensions::ExtensionsString;
    shape = T{};
    auto entries = EnumEntries(T{});
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return static_cast<std::underlying_type_t<T>>(a.Value) < static_cast<std::underlying_type_t<T>>(b.Value);
    });
    for (const auto& entry : entries) {
      const std::string_view name = entry.Name;
      const bool underscored =
          !name.empty() && name.front() == '_' && ExtensionsString::EqualsIgnoreCase(name.substr(1), value);
      if (ExtensionsString::EqualsIgnoreCase(name, value) || underscored) {
        shape = entry.Value;
        return true;
      }
    }
    return false;
  }

  // The member's name, for messages; the number for a value that names no member.
  template <class T>
  requires std::is_enum_v<T>
  static std::string NameOf(T value) {
    for (const auto& entry : EnumEntries(T{})) {
      if (entry.Value == value) return std::string(entry.Name);
    }
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  }
};

}  // namespace Game::Core::Utils
