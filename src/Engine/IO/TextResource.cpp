/*
 * Reads a small named text file whole, in binary mode so its bytes arrive unchanged, and reports
 * each failure as nullopt.
 */
#include "Engine/IO/TextResource.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Engine/Scene/SceneManager.h"

namespace Engine {

std::optional<std::string> TextResource::Load(const std::filesystem::path& contentDir, std::string_view name) {
  // Must come before the path is built, since the name goes into it as given.
  if (!SceneManager::IsValidContentName(name)) return std::nullopt;
  const std::filesystem::path file = contentDir / "resources" / (std::string(name) + ".txt");
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  // Checked before reading; exactly 65536 bytes still pass.
  if (error || size > MaximumBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace Engine
