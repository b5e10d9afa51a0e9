/*
 * Turns the locale environment into a SystemLanguage in two steps: Locale picks a name through the
 * reader hook, and LanguageOfLocale cuts it into lowercase language and territory and matches
 * them. The second step keeps no state, so it also works alone on a given string. Nothing is
 * cached: Language asks the reader again on each call, so a newly set reader counts from the next
 * call.
 */
#include "Engine/IO/SystemLanguage.h"

#include <cstdlib>
#include <utility>

namespace Engine {

namespace {

// Several codes may share one language, as "no", "nb" and "nn" do. Code must be lowercase, since
// it is compared with lowered text.
struct LanguageCode {
  std::string_view Code;
  SystemLanguage Language;
};

// ISO 639 codes (two letters, and the older or three-letter ones glibc still knows).
constexpr LanguageCode Codes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi},
};

// Changes ASCII letters only and ignores the process's C locale, so a Turkish setting cannot alter
// how "I" is lowered.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

}  // namespace

SystemLanguage LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t end = locale.find_first_of("_.@");
  // Without a separator end is npos, and substr then takes the whole name.
  const std::string language = Lowered(locale.substr(0, end));
  std::string territory;
  // "zh_TW.UTF-8" has end 2 and rest "TW.UTF-8", giving "tw"; "zh.UTF-8" stops at the dot and
  // leaves the territory empty.
  if (end != std::string_view::npos && locale[end] == '_') {
    const std::string_view rest = locale.substr(end + 1);
    territory = Lowered(rest.substr(0, rest.find_first_of(".@")));
  }
  // Chinese is settled here because the table has no "zh" row: the language code alone cannot tell
  // the scripts apart.
  if (language == "zh") {
    // Taiwan, Hong Kong and Macao write the traditional characters.
    if (territory == "tw" || territory == "hk" || territory == "mo") return SystemLanguage::ChineseTraditional;
    if (territory == "cn" || territory == "sg") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const LanguageCode& code : Codes) {
    if (code.Code == language) return code.Language;
  }
  // Matching is exact, so "C" (lowered to "c") and an empty name end up here.
  return SystemLanguage::Unknown;
}

SystemLanguageSource::SystemLanguageSource()
    : environment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        // Copied because a later change to the environment may invalidate getenv's pointer.
        return std::string(value);
      }) {}

std::string SystemLanguageSource::Locale() const {
  for (const char* name : LocaleVariables) {
    const std::optional<std::string> value = environment(name);
    // An empty variable counts as unset: LC_ALL="" with LANG="de_DE" yields "de_DE".
    if (value && !value->empty()) return *value;
  }
  return {};
}

SystemLanguage SystemLanguageSource::Language() const { return LanguageOfLocale(Locale()); }

void SystemLanguageSource::SetEnvironmentReader(EnvironmentReader reader) {
  // An empty reader is ignored and the old one stays, because Locale calls the hook unchecked and
  // an empty std::function would throw.
  if (reader) environment = std::move(reader);
}

}  // namespace Engine
