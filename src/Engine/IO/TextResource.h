#pragma once
// Packaged text resources: small text files shipped as <content>/resources/<name>.txt (the
// build number, for one), read by name when something asks.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class TextResource {
 public:
  // Larger files are refused: a resource is a line or a paragraph, never a data file.
  static constexpr std::size_t MaximumBytes = 64 * 1024;

  // The file's text; nothing when it is missing, unreadable, too large, or the name is not a
  // valid content name (a name cannot leave the resources folder).
  static std::optional<std::string> Load(const std::filesystem::path& contentDir, std::string_view name);
};

}  // namespace Engine
