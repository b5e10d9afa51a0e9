/*
 * Looks a tag's name up in a table indexed by the enum's numeric value, so both lists must keep
 * the same order.
 */
#include "Core/Logger/LogTag.h"

#include <iterator>
#include <string_view>

namespace Core::Logger {

std::string ToString(LogTag tag) {
  static constexpr std::string_view names[] = {"Common", "DI", "Camera", "Battle", "Merge", "Tycoon", "Economy", "UI"};
  const int index = static_cast<int>(tag);
  if (index >= 0 && index < static_cast<int>(std::size(names))) return std::string(names[index]);
  return std::to_string(index);
}

}  // namespace Core::Logger
