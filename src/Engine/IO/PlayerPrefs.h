#pragma once
// PlayerPrefs: the key-value preference store for the few user settings that live outside the
// save slots (sound and music switches, the chosen language). Integers, floats and strings
// under text keys; reading a key of another type gives the default, setting one replaces it.
//
// The store is one small JSON file ("PlayerPrefs.json" in the data folder for an application's
// store), read once when the store is made and written atomically (temporary file, fsync,
// rename) by Save() and by the destructor when something changed since. A file that cannot be
// read is reported to the log and moved aside as "<name>.damaged" so nothing is lost; the
// store starts from whatever entries could still be read.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class Logger;

class PlayerPrefs {
 public:
  static constexpr std::string_view FileName = "PlayerPrefs.json";

  using Entry = std::variant<int, float, std::string>;
  using Entries = std::map<std::string, Entry, std::less<>>;

  // A store kept in `file`; an empty path keeps it in memory only. Problems are reported to
  // `logger`, or to stderr without one.
  explicit PlayerPrefs(std::filesystem::path file = {}, Logger* logger = nullptr);
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // The store of the current application, null when none is running.
  static PlayerPrefs* Current();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file if anything changed since the last save; false (logged) when it could not.
  bool Save();
  bool HasUnsavedChanges() const { return dirty; }
  const std::filesystem::path& FilePath() const { return file; }
  const Entries& All() const { return entries; }

  // The file's text form. Parse fills `entries` with every readable entry and returns false,
  // with a description in `error`, when the text was not entirely readable. Never throws.
  static bool Parse(std::string_view text, Entries& entries, std::string& error);
  static std::string Serialize(const Entries& entries);

 private:
  void Load();
  void SetEntry(std::string_view key, Entry value);
  void Report(std::string_view message) const;

  std::filesystem::path file;
  Logger* logger;
  Entries entries;
  bool dirty = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool protectFile = false;
};

}  // namespace Engine
