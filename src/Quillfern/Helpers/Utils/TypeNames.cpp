/*
 * Builds two spellings of a type from the engine's demangled name: a view cut to the last part,
 * and a copy with slashes for content paths.
 */
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Utils {

std::string_view ShortTypeName(std::type_index type) {
  const std::string_view full = Engine::DemangledName(type);
  std::size_t start = 0;
  int depth = 0;
  // Only a "::" outside brackets moves start, so "Game::Pool<Game::Unit>" gives
  // "Pool<Game::Unit>"; counting parentheses does the same for "(anonymous namespace)".
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') {
      ++depth;
    } else if (c == '>' || c == ')') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

std::string TypeAssetPath(std::type_index type) {
  const std::string_view full = Engine::DemangledName(type);
  std::string path;
  path.reserve(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      path += '/';
      ++i;
    } else {
      path += full[i];
    }
  }
  return path;
}

}  // namespace Quillfern::Helpers::Utils
