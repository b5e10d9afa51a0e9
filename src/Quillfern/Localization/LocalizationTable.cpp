/*
 * Turns a sheet's rows into a key-to-text map for one language. OnData filters rows into table,
 * FillDictionary picks a column and rebuilds the map, and single lookups go through Find, which
 * reads only the map. Rows keep the texts of every language, so a language change needs no new
 * read and GetAll can answer from them. OnData alone does not change what lookups return: the map
 * follows in FillDictionary.
 */
#include "Quillfern/Localization/LocalizationTable.h"

#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Localization/Localizator.h"

namespace Quillfern::Localization {

using Helpers::Extensions::ExtensionsString;

LocalizationTable::~LocalizationTable() {
  if (const std::shared_ptr<Engine::Event<>> event = languageChanged.lock()) {
    event->Remove(this, &LocalizationTable::FillDictionary);
  }
}

void LocalizationTable::Init() {
  // The guard keeps a second Init from adding the handlers twice; the base Init below still runs
  // on each call.
  if (!initialized) {
    dictionary.clear();
    // Every arrival of data, not only the first: a sheet fetched again while playing shows
    // without a restart.
    OnDataUpdate.Add(this, &LocalizationTable::OnDataArrived);
    languageChanged = Localizator::LanguageChanged(GetApplication());
    if (const std::shared_ptr<Engine::Event<>> event = languageChanged.lock()) {
      event->Add(this, &LocalizationTable::FillDictionary);
    }
    FillDictionary();
    initialized = true;
  }
  SimpleTSVRemoteData::Init();
}

void LocalizationTable::OnDataArrived(bool withFetching) {
  if (withFetching) FillDictionary();
}

void LocalizationTable::OnData(const Helpers::Utils::TableRows& data) {
  if (data.empty()) return;
  std::vector<LocalizationRow> kept;
  kept.reserve(data.size());
  for (const Helpers::Utils::TableRow& row : data) {
    // The header passes the same filter, so it too needs a non-blank first cell: "key", "English",
    // "Russian" is kept as Key "key" with Values {"English", "Russian"}.
    if (row.size() < 2 || ExtensionsString::IsBlank(row[0])) continue;
    bool hasText = false;
    for (std::size_t i = 1; i < row.size() && !hasText; ++i) hasText = !ExtensionsString::IsBlank(row[i]);
    if (!hasText) continue;
    LocalizationRow& added = kept.emplace_back();
    added.Key = row[0];
    added.Values.reserve(row.size() - 1);
    for (std::size_t i = 1; i < row.size(); ++i) added.Values.push_back(EscapePhrase(row[i]));
  }
  if (kept.empty()) return;
  table = std::move(kept);
}

std::string LocalizationTable::DictionaryKey(std::string_view key) const {
  return keysCompare == CompareKeys::IgnoreCase ? ExtensionsString::ToUpperInvariant(key) : std::string(key);
}

// The pointer leads into the map and holds only until the next rebuild, so the public lookups hand
// out copies.
const std::string* LocalizationTable::Find(std::string_view key) const {
  if (!initialized || ExtensionsString::IsBlank(key)) return nullptr;
  const auto found = dictionary.find(DictionaryKey(key));
  if (found == dictionary.end() || ExtensionsString::IsBlank(found->second)) return nullptr;
  return &found->second;
}

std::string LocalizationTable::operator[](std::string_view key) const {
  const std::string* text = Find(key);
  return text != nullptr ? *text : std::string(key);
}

bool LocalizationTable::TryGet(std::string_view key, std::string& localizedKey) const {
  const std::string* text = Find(key);
  localizedKey = text != nullptr ? *text : std::string(key);
  return text != nullptr;
}

bool LocalizationTable::TranslationExist(std::string_view key) const { return Find(key) != nullptr; }

std::map<DeviceLanguage, std::string> LocalizationTable::GetAll(std::string_view key) const {
  std::map<DeviceLanguage, std::string> all;
  if (ExtensionsString::IsBlank(key)) return all;
  for (const LocalizationRow& row : table) {
    if (row.Key != key) continue;
    for (std::size_t i = 0; i < availableLanguages.size(); ++i) {
      const std::size_t column = languageColumns[i];
      // A short row may end before this column. When two columns name the same language, emplace
      // keeps the first.
      if (column < row.Values.size() && !ExtensionsString::IsBlank(row.Values[column])) {
        all.emplace(availableLanguages[i], row.Values[column]);
      }
    }
    break;
  }
  return all;
}

void LocalizationTable::FillDictionary() {
  if (table.empty()) return;
  const DeviceLanguage current = Localizator::Language(GetApplication());
  availableLanguages.clear();
  languageColumns.clear();
  std::size_t chosen = 0;
  const std::vector<std::string>& header = table.front().Values;
  // Reading stops at the first blank header cell. Values {"English", "Notes", "Russian"} give the
  // languages English and Russian with columns 0 and 2, and chosen becomes 2 when Russian is
  // current.
  for (std::size_t i = 0; i < header.size() && !ExtensionsString::IsBlank(header[i]); ++i) {
    DeviceLanguage language = DeviceLanguage::Unknown;
    if (!TryGetLanguage(header[i], language)) continue;
    availableLanguages.push_back(language);
    languageColumns.push_back(i);
    if (language == current) chosen = i;
  }
  if (availableLanguages.empty()) return;
  dictionary.clear();
  for (std::size_t r = 1; r < table.size(); ++r) {
    const LocalizationRow& row = table[r];
    // A key with no text in the chosen column gets no entry, even if another language has one, so
    // lookups give back the key.
    if (chosen < row.Values.size() && !ExtensionsString::IsBlank(row.Values[chosen])) {
      dictionary.insert_or_assign(DictionaryKey(row.Key), row.Values[chosen]);
    }
  }
}

// Callers must go by the return value: a failure sets Unknown, but a cell that spells "Unknown"
// matches the list and succeeds.
bool LocalizationTable::TryGetLanguage(std::string_view data, DeviceLanguage& language) {
  for (const auto& entry : EnumEntries(DeviceLanguage{})) {
    if (ExtensionsString::EqualsIgnoreCase(entry.Name, data)) {
      language = entry.Value;
      return true;
    }
  }
  const std::string lowered = ExtensionsString::ToLowerInvariant(data);
  if (lowered == "en" || lowered == "eng") {
    language = DeviceLanguage::English;
    return true;
  }
  if (lowered == "ru" || lowered == "rus") {
    language = DeviceLanguage::Russian;
    return true;
  }
  language = DeviceLanguage::Unknown;
  return false;
}

std::string LocalizationTable::EscapePhrase(std::string_view phrase) const {
  std::string text(phrase);
  // Each token works on the result of the one before, so longer tokens belong first: with "|"
  // ahead of "||", the text "a||b" gets two line breaks instead of one.
  for (const std::string& token : newLineTokens) {
    if (!token.empty()) text = Localizator::ReplaceAll(text, token, "\n");
  }
  return text;
}

}  // namespace Quillfern::Localization
