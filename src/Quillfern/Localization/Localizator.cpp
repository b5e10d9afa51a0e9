/*
 * Chooses the current language and answers text lookups from the loaded tables. Each application
 * has one State, which the first call through Of or Current starts: it loads the tables, indexes
 * them by name and initializes them. A language change is stored first and then announced through
 * languageChanged, on which every initialized table rebuilds its map. The static calls without an
 * application argument work on the current application's State.
 */
#include "Quillfern/Localization/Localizator.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/IO/PlayerPrefs.h"
#include "Engine/IO/SystemLanguage.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Localization/LocalizationTypes.h"

namespace Quillfern::Localization {

using Helpers::Extensions::ExtensionsString;

// What a game engine would keep in the service's static fields, for one application.
class Localizator::State {
 public:
  explicit State(Engine::Application& application) : app(application) {}

  void Start();

  Engine::Application& app;
  bool started = false;
  // Shared so that a table can hold it weakly and may outlive it.
  std::shared_ptr<Engine::Event<>> languageChanged = std::make_shared<Engine::Event<>>();
  Engine::Event<std::string_view, std::string_view> missedKey;
  TableMap tables;
  Engine::Ref<LocalizationTable> general;
  // Kept in memory only; while set, it hides the stored preference.
  std::optional<DeviceLanguage> runLanguage;
};

namespace {

std::string JoinedLanguages(const std::vector<DeviceLanguage>& languages) {
  std::string joined;
  for (const DeviceLanguage language : languages) {
    if (!joined.empty()) joined += ", ";
    const auto name = LanguageName(language);
    joined += name ? std::string(*name) : std::to_string(static_cast<int>(language));
  }
  return joined;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

void Localizator::State::Start() {
  // Set before any table is initialized: Init asks for the language, which comes back through Of,
  // and a false flag there would start everything again without end. It also means that a start
  // that finds no tables is not repeated.
  started = true;
  Engine::AssetRegistry& assets = app.Assets();
  RegisterLocalizationAssets(assets);
  std::vector<Engine::AssetRegistry::LoadResult> loaded =
      assets.LoadAll(TranslationFolder, assets.Implied<LocalizationTable>());
  tables.clear();
  std::vector<LocalizationTable*> found;
  for (const Engine::AssetRegistry::LoadResult& result : loaded) {
    if (result.Value == nullptr) {
      app.GetLogger().LogWarning("Localizator: " + result.Error);
      continue;
    }
    if (auto* table = dynamic_cast<LocalizationTable*>(result.Value)) found.push_back(table);
  }
  if (found.empty()) {
    app.GetLogger().LogWarning("Localizator: no tables exist");
    return;
  }
  for (LocalizationTable* table : found) {
    const std::string& name = table->TableName();
    if (ExtensionsString::IsBlank(name)) {
      app.GetLogger().LogWarning("Localizator: table name is empty", table);
      continue;
    }
    // The first table of a name wins; a later one is neither stored nor initialized here.
    if (tables.contains(name)) {
      app.GetLogger().LogWarning("Localizator: table with name \"" + name + "\" already exist", table);
      continue;
    }
    tables.emplace(name, Engine::Ref<LocalizationTable>(table));
    const bool isGeneral = ExtensionsString::EqualsIgnoreCase(name, GeneralTableName);
    if (isGeneral) general = table;
    // Init must precede the log line, since it fills AvailableLanguages from the rows the table
    // already has.
    table->Init();
    app.GetLogger().Log(std::string("Localizator: ") + (isGeneral ? "general" : "non-general") + " table '" + name +
                            "' is loaded with languages: " + JoinedLanguages(table->AvailableLanguages()),
                        table);
  }
}

Localizator::State& Localizator::Of(Engine::Application& app) {
  State& state = app.Services().Get<State>();
  // Started after the store holds it: the tables' Init asks for the language through here.
  if (!state.started) state.Start();
  return state;
}

Localizator::State& Localizator::Current() { return Of(Helpers::Utils::CurrentApplication("Localizator")); }

Engine::Event<>& Localizator::OnLanguageChanged() { return *Current().languageChanged; }

Engine::Event<std::string_view, std::string_view>& Localizator::OnMissedKey() { return Current().missedKey; }

const Localizator::TableMap& Localizator::Tables() { return Current().tables; }

LocalizationTable* Localizator::GeneralTable() { return Current().general.Get(); }

// The run's language comes first, then the stored preference, then the device. The stored number
// is not checked against the list; one that matches no header column makes the tables use their
// first value column.
DeviceLanguage Localizator::Language(Engine::Application& app) {
  const State& state = Of(app);
  if (state.runLanguage) return *state.runLanguage;
  Engine::PlayerPrefs& prefs = app.GetPlayerPrefs();
  if (prefs.HasKey(ForceLangKey)) return static_cast<DeviceLanguage>(prefs.GetInt(ForceLangKey));
  return app.Services().Get<Engine::SystemLanguageSource>().Language();
}

std::shared_ptr<Engine::Event<>> Localizator::LanguageChanged(Engine::Application& app) {
  return Of(app).languageChanged;
}

void Localizator::SetRunLanguage(Engine::Application& app, std::optional<DeviceLanguage> language) {
  State& state = Of(app);
  // Setting the same value again raises no event, so the tables are not rebuilt for nothing.
  if (state.runLanguage == language) return;
  state.runLanguage = language;
  state.languageChanged->Invoke();
}

DeviceLanguage Localizator::Language() { return Language(Current().app); }

void Localizator::SetLanguage(DeviceLanguage language) {
  State& state = Current();
  // The choice must be stored before the event is raised, because the tables read the language
  // back while handling it.
  state.app.GetPlayerPrefs().SetInt(ForceLangKey, static_cast<int>(language));
  // The player's own choice wins over the one the command line made for the run.
  state.runLanguage.reset();
  state.languageChanged->Invoke();
}

// Removes only the stored choice; a language set for the run stays in force.
void Localizator::LocalizatorSetDefault() {
  State& state = Current();
  state.app.GetPlayerPrefs().DeleteKey(ForceLangKey);
  state.languageChanged->Invoke();
}

// Points at the general table's own list, which is refilled on every language change, so callers
// should not keep iterators into it across one.
const std::vector<DeviceLanguage>* Localizator::Languages() {
  const LocalizationTable* general = GeneralTable();
  return general != nullptr ? &general->AvailableLanguages() : nullptr;
}

// Gives -1 without a general table, or when the current language is not one of its columns.
int Localizator::LanguageIndex() {
  const std::vector<DeviceLanguage>* languages = Languages();
  if (languages == nullptr) return -1;
  const auto found = std::find(languages->begin(), languages->end(), Language());
  return found != languages->end() ? static_cast<int>(found - languages->begin()) : -1;
}

void Localizator::SetLanguageIndex(int index) {
  const std::vector<DeviceLanguage>* languages = Languages();
  if (languages == nullptr || languages->empty()) return;
  // With three languages last is 2, so index 7 selects 2 and -1 selects 0. The empty check above
  // matters because clamp needs a range whose upper end is not below 0.
  const int last = static_cast<int>(languages->size()) - 1;
  SetLanguage((*languages)[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

// An unknown table name counts as a miss and does not fall back to the general table, unlike
// TryGetIn. A miss raises the event and returns the key.
std::string Localizator::Get(std::string_view key, std::string_view table) {
  State& state = Current();
  LocalizationTable* source = nullptr;
  if (table.empty()) {
    source = state.general.Get();
  } else if (const auto found = state.tables.find(table); found != state.tables.end()) {
    source = found->second.Get();
  }
  std::string text;
  if (source == nullptr || !source->TryGet(key, text)) {
    state.missedKey.Invoke(key, table);
    return std::string(key);
  }
  return text;
}

std::string Localizator::Get(std::string_view key, CaseType caseType, std::string_view table) {
  return FormatString(Get(key, table), caseType);
}

// Falls back to the general table only when the named table is not found. A key that a found table
// lacks is not looked up again in the general one, and no miss is announced.
bool Localizator::TryGetIn(State& state, std::string_view key, std::string& localizedKey, std::string_view tableName) {
  LocalizationTable* source = nullptr;
  if (!tableName.empty()) {
    if (const auto found = state.tables.find(tableName); found != state.tables.end()) source = found->second.Get();
  }
  if (source == nullptr) source = state.general.Get();
  if (source == nullptr) {
    localizedKey = std::string(key);
    return false;
  }
  return source->TryGet(key, localizedKey);
}

bool Localizator::TryGet(std::string_view key, std::string& localizedKey, std::string_view tableName) {
  return TryGetIn(Current(), key, localizedKey, tableName);
}

// Replaces each {name} with its text from the general table. In "Hi {name}" at is 3 and end is 8,
// so the key is the four characters from 4, and copied moves to 9. Inserted text is not scanned
// again, and a missed key appears without its braces.
std::string Localizator::GetComplex(std::string_view phrase) {
  std::string out;
  out.reserve(phrase.size());
  std::size_t copied = 0;
  for (std::size_t at = phrase.find('{'); at != std::string_view::npos; at = phrase.find('{', at + 1)) {
    std::size_t end = at + 1;
    bool allDigits = true;
    while (end < phrase.size() && IsNameCharacter(phrase[end])) {
      allDigits = allDigits && phrase[end] >= '0' && phrase[end] <= '9';
      ++end;
    }
    // Empty braces, unclosed ones, names with other characters and plain numbers such as {0} stay
    // as written. The search resumes one character on, so "{{name}" still has its inner part
    // replaced.
    if (end == at + 1 || end >= phrase.size() || phrase[end] != '}' || allDigits) continue;
    out.append(phrase.substr(copied, at - copied));
    out += Get(phrase.substr(at + 1, end - at - 1));
    copied = end + 1;
    at = end;
  }
  out.append(phrase.substr(copied));
  return out;
}

// Unlike Get, this neither announces a miss nor, for an unknown table, asks another one.
bool Localizator::IsLocalizable(std::string_view key, std::string_view tableName) {
  if (key.empty()) return false;
  State& state = Current();
  if (tableName.empty()) return state.general && state.general->TranslationExist(key);
  const auto found = state.tables.find(tableName);
  return found != state.tables.end() && found->second && found->second->TranslationExist(key);
}

std::map<DeviceLanguage, std::string> Localizator::GetAllValuesForKey(std::string_view key) {
  const LocalizationTable* general = GeneralTable();
  return general != nullptr ? general->GetAll(key) : std::map<DeviceLanguage, std::string>{};
}

bool Localizator::TryGetTable(std::string_view tableName, LocalizationTable*& table) {
  State& state = Current();
  const auto found = state.tables.find(tableName);
  table = found != state.tables.end() ? found->second.Get() : nullptr;
  return table != nullptr;
}

std::string Localizator::linebreak(std::string_view text) {
  return ReplaceAll(text, "<br>", "\n");
}

std::string Localizator::ReplaceAll(std::string_view text, std::string_view token, std::string_view with) {
  // An empty token would match at the same place forever, as from would never advance.
  if (token.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // Matches are taken left to right without overlap, and the inserted text is not searched:
  // replacing "aa" by "b" in "aaa" gives "ba".
  for (std::size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, from)) {
    out.append(text.substr(from, at - from));
    out.append(with);
    from = at + token.size();
  }
  out.append(text.substr(from));
  return out;
}

std::string Localizator::ToCapitalized(std::string_view text) { return ExtensionsString::ToUpperFirstInvariant(text); }

std::string Localizator::FormatString(std::string_view text, CaseType caseType) {
  switch (caseType) {
    case CaseType::UpperCase:
      return ExtensionsString::ToUpperInvariant(text);
    case CaseType::Capitalize:
      return ToCapitalized(text);
    case CaseType::LowerCase:
      return ExtensionsString::ToLowerInvariant(text);
    case CaseType::Normal:
    case CaseType::TitleCase:
      break;
  }
  return std::string(text);
}

// Lists every language the tables can name, with "Unknown" included, not just those the loaded
// tables offer.
std::vector<std::string_view> Localizator::GetAllLanguagesNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : EnumEntries(DeviceLanguage{})) names.push_back(entry.Name);
  return names;
}

// Raises no language event itself; a table's map is rebuilt by its own handler when fetched data
// arrives.
void Localizator::ForceFetch() {
  for (const auto& [name, table] : Current().tables) {
    if (table) table->FetchData();
  }
}

}  // namespace Quillfern::Localization
