/*
 * Loads preferences from a JSON file into a sorted map, answers reads from the map, and writes the
 * whole map back on Save. The constructor runs Load, which hands the text to Parse; setters and
 * deletions change only the map and mark it dirty. Save turns the map into text with Serialize and
 * replaces the file through WriteAtomically. A successful save clears the dirty flag, while a
 * failed one leaves it as it was, so unsaved changes are tried again at the next Save or in the
 * destructor.
 */
#include "Engine/IO/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"

namespace Engine {

namespace {

using PrefsJson = nlohmann::json;

// Each value is stored as an object with one of these tags as its only member, such as {"int": 3},
// so a float 3 does not come back as an int. Changing a tag makes existing files unreadable.
constexpr const char* intTag = "int";
constexpr const char* floatTag = "float";
constexpr const char* stringTag = "string";

// The double with the float's shortest text, so 0.1f is written as 0.1.
double Widen(float value) {
  // Casting 0.1f straight to double would put 0.10000000149011612 in the file. The shortest text
  // that identifies the float is "0.1", and the double read from that prints as 0.1.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, written.ptr, widened);
  return widened;
}

// JSON has no NaN or infinities; they are written as these texts.
PrefsJson FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return Widen(value);
}

bool FloatFromJson(const PrefsJson& json, float& value) {
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text == "NaN") value = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity") value = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity") value = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  if (!json.is_number()) return false;
  const double number = json.get<double>();
  // Written as a negated <= so that a NaN would fail as well. 1e39 is beyond a float's largest
  // value, about 3.4e38, and is refused because casting it would be undefined.
  if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  value = static_cast<float>(number);
  return true;
}

bool IntFromJson(const PrefsJson& json, int& value) {
  // The parser keeps non-negative whole numbers as unsigned, so they are tested first: 3000000000
  // exceeds 2147483647 and is refused instead of wrapping. Negative numbers take the signed branch
  // below; 1.0 fits neither and is refused.
  if (json.is_number_unsigned()) {
    const auto number = json.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    value = static_cast<int>(number);
    return true;
  }
  if (!json.is_number_integer()) return false;
  const auto number = json.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(number);
  return true;
}

bool EntryFromJson(const PrefsJson& json, PlayerPrefs::Entry& entry) {
  if (!json.is_object() || json.size() != 1) return false;
  const auto member = json.begin();
  if (member.key() == intTag) {
    int value = 0;
    if (!IntFromJson(member.value(), value)) return false;
    entry = value;
    return true;
  }
  if (member.key() == floatTag) {
    float value = 0;
    if (!FloatFromJson(member.value(), value)) return false;
    entry = value;
    return true;
  }
  if (member.key() == stringTag && member.value().is_string()) {
    entry = member.value().get<std::string>();
    return true;
  }
  return false;
}

std::string ErrorText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Writes the whole text to `target` so that a crash leaves either the old file or the new one.
bool WriteAtomically(const std::filesystem::path& target, std::string_view text, std::string& error) {
  // In the same folder as the target, hence normally on the same file system, which rename needs
  // to swap the files in one step.
  const std::filesystem::path temporary = target.string() + ".tmp";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    error = ErrorText(errno);
    return false;
  }
  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    // write may take only part of the data, so the loop goes on from where it stopped; an
    // interrupting signal only causes a retry.
    const ssize_t written = ::write(descriptor, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // The contents must be on the device before the rename, or a crash could leave the target's name
  // on an empty or partial file.
  if (ok && ::fsync(descriptor) != 0) ok = false;
  // Taken before close, which may overwrite errno.
  if (!ok) error = ErrorText(errno);
  if (::close(descriptor) != 0 && ok) {
    ok = false;
    error = ErrorText(errno);
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = ErrorText(errno);
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself must reach the disk too.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // Failing to open or sync the folder does not fail the save, as the new file is already in place
  // under its name.
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
  return true;
}

}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path storeFile, Logger* reportTo)
    : file(std::move(storeFile)), logger(reportTo) {
  Load();
}

PlayerPrefs::~PlayerPrefs() {
  if (dirty) Save();
}

PlayerPrefs* PlayerPrefs::Current() {
  Application* application = Application::Current();
  return application != nullptr ? &application->GetPlayerPrefs() : nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  const auto found = entries.find(key);
  if (found == entries.end()) return defaultValue;
  // get_if gives null when the entry holds another type: a stored float 2.0 read as an int gives
  // the default, not 2.
  const int* value = std::get_if<int>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  const auto found = entries.find(key);
  if (found == entries.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = entries.find(key);
  if (found == entries.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { SetEntry(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { SetEntry(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { SetEntry(key, std::string(value)); }

void PlayerPrefs::SetEntry(std::string_view key, Entry value) {
  const auto found = entries.find(key);
  if (found == entries.end()) {
    entries.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  // Set even when the new value equals the old one, so the next Save writes the file again.
  dirty = true;
}

bool PlayerPrefs::HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  const auto found = entries.find(key);
  if (found == entries.end()) return;
  entries.erase(found);
  dirty = true;
}

void PlayerPrefs::DeleteAll() {
  if (entries.empty()) return;
  entries.clear();
  dirty = true;
}

bool PlayerPrefs::Save() {
  if (file.empty()) {
    // A memory-only store has nothing to write, so its changes count as saved.
    dirty = false;
    return true;
  }
  if (protectFile) {
    Report("PlayerPrefs: not saving over the unreadable " + file.string());
    return false;
  }
  std::error_code existsError;
  // An unchanged store is still written when its file is missing, so Save on a fresh, empty store
  // creates a file holding {}.
  if (!dirty && std::filesystem::exists(file, existsError)) return true;
  if (file.has_parent_path()) {
    std::error_code folderError;
    std::filesystem::create_directories(file.parent_path(), folderError);
  }
  std::string error;
  if (!WriteAtomically(file, Serialize(entries), error)) {
    Report("PlayerPrefs: cannot save " + file.string() + ": " + error);
    return false;
  }
  dirty = false;
  return true;
}

void PlayerPrefs::Load() {
  if (file.empty()) return;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;

  std::string text;
  bool readable = false;
  {
    std::ifstream input(file, std::ios::binary);
    if (input) {
      std::ostringstream content;
      content << input.rdbuf();
      readable = !input.bad();
      // An empty file reads without error as empty text, but that is not valid JSON, so Parse
      // refuses it and it is treated as damaged.
      text = std::move(content).str();
    }
  }
  std::string problem;
  if (!readable) {
    problem = "cannot be read";
  } else if (!Parse(text, entries, problem)) {
    problem = "is damaged (" + problem + ")";
  } else {
    return;
  }

  const std::filesystem::path damaged = file.string() + ".damaged";
  // rename replaces an earlier file of that name, so only the latest damaged one is kept.
  std::filesystem::rename(file, damaged, error);
  if (error) {
    // The entries that were read can still be used and changed in memory, but every later Save
    // returns false.
    protectFile = true;
    Report("PlayerPrefs: " + file.string() + " " + problem + " and cannot be moved aside (" + error.message() +
           "); it is left untouched and preferences are not saved");
    return;
  }
  Report("PlayerPrefs: " + file.string() + " " + problem + "; kept as " + damaged.string() + ", " +
         std::to_string(entries.size()) + " readable entries kept");
  // What was readable is saved again, so the store's file exists and is whole.
  dirty = true;
}

bool PlayerPrefs::Parse(std::string_view text, Entries& result, std::string& error) {
  PrefsJson root;
  try {
    root = PrefsJson::parse(text.begin(), text.end());
  } catch (const PrefsJson::exception& failure) {
    error = failure.what();
    return false;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  bool whole = true;
  // One bad entry does not stop the rest: {"a": {"int": 1}, "b": 7} keeps a, returns false and
  // names b. Only the first bad entry is named.
  for (auto member = root.begin(); member != root.end(); ++member) {
    Entry entry;
    if (EntryFromJson(member.value(), entry)) {
      result.insert_or_assign(member.key(), std::move(entry));
    } else if (whole) {
      whole = false;
      error = "unreadable entry '" + member.key() + "'";
    }
  }
  return whole;
}

std::string PlayerPrefs::Serialize(const Entries& entries) {
  PrefsJson root = PrefsJson::object();
  for (const auto& [key, entry] : entries) {
    PrefsJson& stored = root[key] = PrefsJson::object();
    if (const int* number = std::get_if<int>(&entry)) {
      stored[intTag] = *number;
    } else if (const float* real = std::get_if<float>(&entry)) {
      stored[floatTag] = FloatToJson(*real);
    } else {
      stored[stringTag] = std::get<std::string>(entry);
    }
  }
  // Texts the game stored that are not valid UTF-8 are written with replacement characters
  // rather than failing the whole save.
  return root.dump(2, ' ', false, PrefsJson::error_handler_t::replace) + "\n";
}

void PlayerPrefs::Report(std::string_view message) const {
  Logger* target = logger;
  // Tries the store's own logger, then the current application's, then stderr, so a problem is
  // reported even when no application exists.
  if (target == nullptr) {
    if (Application* application = Application::Current()) target = &application->GetLogger();
  }
  if (target != nullptr) {
    target->LogError(message);
  } else {
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
  }
}

}  // namespace Engine
