#pragma once
// Reads an enum member from a table cell by the member's name, as the enum's EnumEntries
// spells it (Engine/Serialization/FieldJson.h):
//
//   EntityType kind;
//   if (!EnumParser::TryParse(cell, kind)) ...   // kind is EntityType{} (zero) here
//
// A cell matches a name ignoring ASCII letter case ("spider", "SPIDER" both give Spider), or
// names it with a leading "_" left out, so a cell "2" finds a member named "_2" (an identifier
// cannot begin with a digit). Members are tried in ascending order of value, so when two names
// could match, the smaller value wins whatever order the entries are listed in. The cell is
// not trimmed: a stray blank is a mistake in the sheet, and it fails rather than guessing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/Serialization/FieldJson.h"

namespace Game::Core::Utils {

class EnumParser {
 public:
  template <Engine::NamedEnum T>
  static bool TryParse(std::string_view value, T& shape) {
    shape = T{};
    auto entries = EnumEntries(T{});
    using Underlying = std::underlying_type_t<T>;
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return static_cast<Underlying>(a.Value) < static_cast<Underlying>(b.Value);
    });
    for (const auto& entry : entries) {
      if (Matches(entry.Name, value)) {
        shape = entry.Value;
        return true;
      }
    }
    return false;
  }

  // The member named exactly so (letter case counts), as kind names in scenes and location
  // lists must be; false, and shape zero, for any other text.
  template <Engine::NamedEnum T>
  static bool TryParseExact(std::string_view value, T& shape) {
    shape = T{};
    for (const auto& entry : EnumEntries(T{})) {
      if (entry.Name == value) {
        shape = entry.Value;
        return true;
      }
    }
    return false;
  }

  // Whether value names the member called name: equal ignoring ASCII letter case, or equal to
  // name once a leading "_" of the name is dropped.
  static bool Matches(std::string_view name, std::string_view value);

  // The member's name, for messages; the number for a value that names no member.
  template <Engine::NamedEnum T>
  static std::string NameOf(T value) {
    for (const auto& entry : EnumEntries(T{})) {
      if (entry.Value == value) return std::string(entry.Name);
    }
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  }
};

}  // namespace Game::Core::Utils
