#pragma once
// The device's language, as a phone reports it: one of a fixed list of languages (the
// localisation package's DeviceLanguage is this enumeration, with its names). On a desktop it
// comes from the locale environment: the first non-empty of LC_ALL, LC_MESSAGES and LANG, as
// the C library picks the language of messages ("ru_RU.UTF-8" is Russian, "pt_BR" Portuguese).
// "C", "POSIX", a missing locale and a language outside the list are Unknown: the tables then
// show their first language column.
//
// The environment is read through a hook of the application's (app.Services().Get<
// SystemLanguageSource>()), so a test can say what the device speaks without touching the
// process's environment.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Hindi = 42,
  Unknown = 43,
};

// The language a POSIX locale name names: "ru_RU.UTF-8", "de_DE@euro", "en", "zh_TW".
SystemLanguage LanguageOfLocale(std::string_view locale);

class SystemLanguageSource {
 public:
  // The value of an environment variable, nullopt when it is not set.
  using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

  static constexpr std::array<const char*, 3> LocaleVariables{"LC_ALL", "LC_MESSAGES", "LANG"};

  // Reads the process's environment until a test sets another reader.
  SystemLanguageSource();

  SystemLanguage Language() const;
  // The locale name the language is read from: the first non-empty variable, else "".
  std::string Locale() const;

  void SetEnvironmentReader(EnvironmentReader reader);

 private:
  EnvironmentReader environment;
};

}  // namespace Engine
