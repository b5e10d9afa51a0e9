#pragma once
// The storage's shipped configuration, data/settings/Storage.json:
//
//   {"version": 0, "security": "Release", "securityKey": "<secret>", "cipherIv": "<32 hex digits>"}
//
// The secret and the vector can be replaced at run time through the environment variables
// MERGECAMP_SAVE_KEY and MERGECAMP_SAVE_IV. Files written with one pair cannot be read with
// another. Neither value ever appears in a message.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"

namespace Quillfern::Persistence {

// In which kinds of build saved data is encrypted; a shipped game is a release build.
enum class SecurityBehaviour : int { Never = 0, Release = 1, Debug = 2, Editor = 4, Always = 7 };

constexpr auto EnumEntries(SecurityBehaviour) {
  return std::array{Engine::EnumEntry{"Never", SecurityBehaviour::Never},
                    Engine::EnumEntry{"Release", SecurityBehaviour::Release},
                    Engine::EnumEntry{"Debug", SecurityBehaviour::Debug},
                    Engine::EnumEntry{"Editor", SecurityBehaviour::Editor},
                    Engine::EnumEntry{"Always", SecurityBehaviour::Always}};
}

struct StorageSettings {
  static constexpr std::string_view KeyVariable = "MERGECAMP_SAVE_KEY";
  static constexpr std::string_view VectorVariable = "MERGECAMP_SAVE_IV";

  int Version = 0;
  SecurityBehaviour Security = SecurityBehaviour::Release;
  std::string SecurityKey;
  std::string CipherIv;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("version", &StorageSettings::Version),
                      Engine::Field("security", &StorageSettings::Security),
                      Engine::Field("securityKey", &StorageSettings::SecurityKey),
                      Engine::Field("cipherIv", &StorageSettings::CipherIv)};
  }

  // Looks an environment variable up; null when it is not set.
  using Environment = std::function<const char*(const char* name)>;

  // <content folder>/settings/Storage.json
  static std::filesystem::path FilePath(const std::filesystem::path& contentFolder);
  // Reads the file, then lets the environment replace the secret and the vector. nullopt, with
  // the reason in error, when the file is missing or damaged or the result unusable.
  static std::optional<StorageSettings> Load(const std::filesystem::path& file, std::string& error,
                                             const Environment& environment = DefaultEnvironment());
  static Environment DefaultEnvironment();

  // Empty when the settings can be used, else what is wrong (without any secret in it).
  std::string Problem() const;
  // The 16 bytes of CipherIv; false when it is not 32 hexadecimal digits.
  bool InitializationVector(std::array<std::uint8_t, 16>& vector) const;
};

}  // namespace Quillfern::Persistence
