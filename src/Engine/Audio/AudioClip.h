#pragma once
// A sound by name. Its samples belong to the audio backend, which loads them from
// <content>/audio/<name>.wav or .ogg when such a file exists (see AudioClipFile); a clip
// without a file plays silence. Its authored length is what sources time themselves by, so a
// headless run and a windowed run stop a sound in the same frame.
//
//   "attackSound": {"name": "sword_hit", "length": 0.4}

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Reflection/Fields.h"

namespace Engine {

struct AudioClip {
  std::string Name;  // empty: no clip
  float Length = 0;  // seconds

  bool IsSet() const { return !Name.empty(); }
  explicit operator bool() const { return IsSet(); }

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AudioClip::Name), Field("length", &AudioClip::Length)};
  }
};

// The file of a clip below the content folder (.wav first, then .ogg), or nothing when there
// is none or the name is not a valid content name (it cannot leave <content>/audio).
std::optional<std::filesystem::path> AudioClipFile(const std::filesystem::path& contentDir, std::string_view clipName);

}  // namespace Engine
