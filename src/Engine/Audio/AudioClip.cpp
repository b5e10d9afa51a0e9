/*
 * Checks a clip name, then looks for its sound file by extension in a fixed order.
 */
#include "Engine/Audio/AudioClip.h"

#include <system_error>

#include "Engine/Scene/SceneManager.h"

namespace Engine {

std::optional<std::filesystem::path> AudioClipFile(const std::filesystem::path& contentDir, std::string_view clipName) {
  if (clipName.empty() || !SceneManager::IsValidContentName(clipName)) return std::nullopt;
  for (const char* extension : {".wav", ".ogg"}) {
    std::filesystem::path file = contentDir / "audio" / (std::string(clipName) + extension);
    std::error_code error;
    // The error code overload makes a failed lookup count as no file instead of throwing.
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace Engine
