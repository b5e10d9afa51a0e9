#pragma once
// Turns keys into texts of the current language. Static in use; its state belongs to the
// current application (Engine::ServiceStore), made the first time anything asks:
//
//   1. every asset below assets/Localization/ is read (AssetRegistry::LoadAll), in path order;
//      no LocalizationTable among them logs the warning "Localizator: no tables exist";
//   2. each table is kept under its name (exact names: "general" and "General" are two
//      tables); a blank name logs "Localizator: table name is empty" and a repeated one
//      "Localizator: table with name "<name>" already exist", and that table is skipped;
//   3. the table named "general" in any letter case becomes the general table (the later one
//      when there are several), each table is initialised and the line
//      "Localizator: general|non-general table '<name>' is loaded with languages: <a, b>" logged.
//
// The language is, first to last: the one forced for this run (mergecamp --language, never
// saved), the one stored under the preference "localizatorForceLanguage" (an int), the
// device's (Engine::SystemLanguageSource). SetLanguage stores it, drops the run's choice, and
// raises OnLanguageChanged; the tables rebuild their maps and bound texts redraw.
//
// Get never fails: a key with no text comes back as itself and OnMissedKey(key, table) tells.
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/Ref.h"
#include "Quillfern/Localization/CaseType.h"
#include "Quillfern/Localization/DeviceLanguage.h"
#include "Quillfern/Localization/LocalizationTable.h"

namespace Engine {
class Application;
}

namespace Quillfern::Localization {

class Localizator {
 public:
  static constexpr std::string_view ForceLangKey = "localizatorForceLanguage";
  static constexpr std::string_view TranslationFolder = "Localization";
  static constexpr std::string_view GeneralTableName = "general";

  using TableMap = std::map<std::string, Engine::Ref<LocalizationTable>, std::less<>>;

  // After every change of the forced language.
  static Engine::Event<>& OnLanguageChanged();
  // (key, table) from Get when the key has no text; table is empty for the general table.
  static Engine::Event<std::string_view, std::string_view>& OnMissedKey();
  static const TableMap& Tables();
  static LocalizationTable* GeneralTable();

  static DeviceLanguage Language();
  static void SetLanguage(DeviceLanguage language);
  // The general table's languages; null without a general table.
  static const std::vector<DeviceLanguage>* Languages();
  // Position of Language() in Languages(), -1 when it is not there.
  static int LanguageIndex();
  // Clamped to the languages there are; nothing without any.
  static void SetLanguageIndex(int index);

  static std::string Get(std::string_view key, std::string_view table = {});
  static std::string Get(std::string_view key, CaseType caseType, std::string_view table = {});
  // The named table when it is known, else the general table; raises nothing.
  static bool TryGet(std::string_view key, std::string& localizedKey, std::string_view tableName = {});
  // Every "{name}" token (a name of letters, digits and '_' that is not all digits) replaced by
  // Get(name); "{0}" stays for formatting.
  static std::string GetComplex(std::string_view phrase);
  static bool IsLocalizable(std::string_view key, std::string_view tableName = {});
  static std::map<DeviceLanguage, std::string> GetAllValuesForKey(std::string_view key);
  static bool TryGetTable(std::string_view tableName, LocalizationTable*& table);

  // Get(key) from the general table (text helpers under their given names).
  static std::string localized(std::string_view text) { return Get(text); }
  static std::string ToLocalized(std::string_view key) { return Get(key); }
  // Every "<br>" as a line break.
  static std::string linebreak(std::string_view text);
  // Every token in text replaced by with, left to right.
  static std::string ReplaceAll(std::string_view text, std::string_view token, std::string_view with);
  // The first character upper-cased, the rest as it is.
  static std::string ToCapitalized(std::string_view text);
  static std::string FormatString(std::string_view text, CaseType caseType);
  // Every DeviceLanguage name, by value.
  static std::vector<std::string_view> GetAllLanguagesNames();

  // Developer commands.
  static void LocalizatorSetDefault();
  static void LocalizatorSetEnglish() { SetLanguage(DeviceLanguage::English); }
  static void LocalizatorSetRussian() { SetLanguage(DeviceLanguage::Russian); }
  // Every loaded table fetches its sheet again.
  static void ForceFetch();
  // The editor kept check marks on its language menu; there is no menu here.
  static void ClearMenuChecks() {}

  // The same for a given application (the tables ask for their own).
  static DeviceLanguage Language(Engine::Application& app);
  static std::shared_ptr<Engine::Event<>> LanguageChanged(Engine::Application& app);
  // A language for this run only: read before the preference and never saved (null: none).
  static void SetRunLanguage(Engine::Application& app, std::optional<DeviceLanguage> language);

  class State;

 private:
  static State& Current();
  static State& Of(Engine::Application& app);
  static bool TryGetIn(State& state, std::string_view key, std::string& localizedKey, std::string_view tableName);
};

}  // namespace Quillfern::Localization
