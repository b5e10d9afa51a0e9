/*
 * Turns a JSON file, plus optional overrides from the environment, into settings that are returned
 * only after they pass a check. Load reads, parses and maps the fields, applies the overrides, and
 * then calls Problem, which tries the real conversion in InitializationVector. Each stage that
 * fails writes its reason to error and returns nullopt at once, so later stages can rely on the
 * earlier ones.
 */
#include "Quillfern/Persistence/StorageSettings.h"

#include <cstdlib>

#include "Engine/IO/PosixFileSystem.h"
#include "Quillfern/Persistence/NameUtility.h"

namespace Quillfern::Persistence {

namespace {

// Gives -1 for a non-digit, since 0 is a valid result: 'b' and 'B' both give 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::filesystem::path StorageSettings::FilePath(const std::filesystem::path& contentFolder) {
  return contentFolder / "settings" / "Storage.json";
}

StorageSettings::Environment StorageSettings::DefaultEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

std::optional<StorageSettings> StorageSettings::Load(const std::filesystem::path& file, std::string& error,
                                                     const Environment& environment) {
  const std::string where = "Storage settings '" + file.string() + "'";
  std::string text;
  Engine::PosixFileSystem files;
  if (const std::error_code readError = files.Read(file, text)) {
    error = where + " cannot be read: " + readError.message();
    return std::nullopt;
  }
  Engine::Json json;
  try {
    // The last two arguments make a syntax error throw, which the catch below needs, and let the
    // file contain comments.
    json = Engine::Json::parse(text, nullptr, true, true);
  } catch (const Engine::Json::parse_error& failure) {
    // Only the position: nlohmann's message quotes the text it read, which may be the secret.
    error = where + " are not valid JSON (at byte " + std::to_string(failure.byte) + ")";
    return std::nullopt;
  }
  if (!json.is_object()) {
    error = where + " are not a JSON object";
    return std::nullopt;
  }
  StorageSettings settings;
  const auto problems = Engine::FromJson(json, settings);
  if (!problems.empty()) {
    error = where + ": " + (problems.front().Location.empty() ? "" : problems.front().Location + ": ") +
            problems.front().Message;
    return std::nullopt;
  }
  // An empty std::function throws when called, so passing one simply means no overrides.
  if (environment) {
    // Applied before the check below, so the file may leave the key out when the variable supplies
    // it. A variable set to empty text counts as unset and keeps the file's value.
    if (const char* key = environment(KeyVariable.data()); key != nullptr && *key != '\0') settings.SecurityKey = key;
    if (const char* vector = environment(VectorVariable.data()); vector != nullptr && *vector != '\0') {
      settings.CipherIv = vector;
    }
  }
  if (std::string problem = settings.Problem(); !problem.empty()) {
    error = where + ": " + problem;
    return std::nullopt;
  }
  return settings;
}

std::string StorageSettings::Problem() const {
  if (Version < 0) return "version must be 0 or more";
  if (NameUtility::IsEmptyOrWhiteSpace(SecurityKey)) {
    return "securityKey is empty (set it in the file or in " + std::string(KeyVariable) + ")";
  }
  std::array<std::uint8_t, 16> vector{};
  if (!InitializationVector(vector)) {
    return "cipherIv must be 32 hexadecimal digits (in the file or in " + std::string(VectorVariable) + ")";
  }
  return {};
}

bool StorageSettings::InitializationVector(std::array<std::uint8_t, 16>& vector) const {
  // The exact length check keeps the indices below in range: the last pass, i = 15, reads
  // characters 30 and 31.
  if (CipherIv.size() != vector.size() * 2) return false;
  for (std::size_t i = 0; i < vector.size(); ++i) {
    const int high = HexDigit(CipherIv[2 * i]);
    const int low = HexDigit(CipherIv[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The first digit is the high half: "1f" gives 1 * 16 + 15 = 31. A bad digit further on
    // returns false with the earlier bytes already written, so use the array only after true.
    vector[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return true;
}

}  // namespace Quillfern::Persistence
