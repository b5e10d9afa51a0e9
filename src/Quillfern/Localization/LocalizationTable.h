#pragma once
// A table of texts: column 0 holds keys, every further column one language, under a header row
// that names the languages ("key", "English", "Russian", or short codes "en", "ru").
//
//   // data/assets/Localization/general.json
//   {"$type": "LocalizationTable", "table": "Localization/general", "newLineTokens": ["\\n"]}
//
// Rows (shipped from data/tables/<table>.tsv, or fetched) are kept when they have a non-blank
// key and at least one non-blank text; each text has every newLineTokens entry replaced by a
// line break, in order. Data that keeps no row (empty, or a garbled fetch) changes nothing, so
// the texts already there stay.
//
// Init (Localizator calls it) builds the lookup map for Localizator's language and rebuilds it
// whenever data arrives and on every language change. The map takes the header's column of
// the current language, else the first language column; a later row with an equal key
// (exactly, or ignoring letter case under IgnoreCase) replaces an earlier one. A header that
// names no language leaves the map as it was.
//
// Lookups never fail: this[key] is the key itself when there is no text.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Utils/SimpleTSVRemoteData.h"
#include "Quillfern/Localization/DeviceLanguage.h"

namespace Quillfern::Localization {

class LocalizationTable : public Helpers::Utils::SimpleTSVRemoteData {
 public:
  enum class CompareKeys : std::uint8_t { Strict = 0, IgnoreCase = 1 };

  struct LocalizationRow {
    std::string Key;
    // One text per column after the key.
    std::vector<std::string> Values;
  };

  LocalizationTable() = default;
  ~LocalizationTable() override;

  const std::string& TableName() const { return GetName(); }

  void Init() override;
  // A body not typed as a table keeps the base's answer (an error: sheets come as TSV).
  using SimpleTSVRemoteData::OnData;
  void OnData(const Helpers::Utils::TableRows& data) override;

  // The text for key; the key itself when there is no map, the key is blank or has no text.
  std::string operator[](std::string_view key) const;
  // True with the text when the key has a non-blank one; otherwise false with key.
  bool TryGet(std::string_view key, std::string& localizedKey) const;
  bool TranslationExist(std::string_view key) const;
  // Every language's non-blank text of the first row whose key equals key exactly. Each text
  // pairs with the language its own column's header names, so a column that names no language
  // (a notes column) never shifts the others onto the wrong language.
  std::map<DeviceLanguage, std::string> GetAll(std::string_view key) const;
  void FillDictionary();

  // A header cell: a language's name in any letter case ("english"), or en/eng, ru/rus.
  static bool TryGetLanguage(std::string_view data, DeviceLanguage& language);
  std::string EscapePhrase(std::string_view phrase) const;

  // Header first.
  const std::vector<LocalizationRow>& Table() const { return table; }
  const std::vector<DeviceLanguage>& AvailableLanguages() const { return availableLanguages; }
  bool IsInitialized() const { return initialized; }
  CompareKeys KeysCompare() const { return keysCompare; }
  void SetKeysCompare(CompareKeys value) { keysCompare = value; }
  const std::vector<std::string>& NewLineTokens() const { return newLineTokens; }
  void SetNewLineTokens(std::vector<std::string> value) { newLineTokens = std::move(value); }

  static constexpr auto Fields() {
    return std::tuple_cat(SimpleTSVRemoteData::Fields(),
                          std::tuple{Engine::Field("keysCompare", &LocalizationTable::keysCompare),
                                     Engine::Field("newLineTokens", &LocalizationTable::newLineTokens)});
  }

 private:
  std::string DictionaryKey(std::string_view key) const;
  const std::string* Find(std::string_view key) const;
  void OnDataArrived(bool withFetching);

  CompareKeys keysCompare = CompareKeys::Strict;
  std::vector<std::string> newLineTokens;
  std::vector<LocalizationRow> table;
  // Keys as DictionaryKey makes them.
  std::unordered_map<std::string, std::string> dictionary;
  std::vector<DeviceLanguage> availableLanguages;
  // The value column of each available language.
  std::vector<std::size_t> languageColumns;
  bool initialized = false;
  // The localizator's language event, which goes before the assets when the game shuts down.
  std::weak_ptr<Engine::Event<>> languageChanged;
};

constexpr auto EnumEntries(LocalizationTable::CompareKeys) {
  using C = LocalizationTable::CompareKeys;
  return std::array{Engine::EnumEntry{"Strict", C::Strict}, Engine::EnumEntry{"IgnoreCase", C::IgnoreCase}};
}

}  // namespace Quillfern::Localization
