/*
 * Checks how the user's language is found, in two parts: turning a locale name into a language,
 * and choosing which environment variable supplies that name. The second part injects a reader
 * function, so the results do not depend on the machine running the tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Engine/IO/SystemLanguage.h"

namespace SystemLanguageTests {

using Engine::SystemLanguage;

// Encoding and "@" suffixes are ignored and letter case does not matter, so "UK_UA.utf8" is
// Ukrainian. The region counts for Chinese: TW gives Traditional, CN gives Simplified, and a bare
// "zh" stays general.
TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
  const std::map<std::string, SystemLanguage> cases = {
      {"ru_RU.UTF-8", SystemLanguage::Russian},      {"ru", SystemLanguage::Russian},
      {"en_US.UTF-8", SystemLanguage::English},      {"de_DE@euro", SystemLanguage::German},
      {"pt_BR", SystemLanguage::Portuguese},         {"UK_UA.utf8", SystemLanguage::Ukrainian},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},    {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN.GB18030", SystemLanguage::ChineseSimplified}, {"zh", SystemLanguage::Chinese},
      {"C", SystemLanguage::Unknown},                {"C.UTF-8", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},            {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},            {"_RU", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(Engine::LanguageOfLocale(locale), language) << locale;
}

// The order is LC_ALL, LC_MESSAGES, LANG. An empty value is passed over like an unset one.
TEST(SystemLanguage, TheFirstNonEmptyLocaleVariableDecides) {
  struct Case {
    std::map<std::string, std::string> Environment;
    SystemLanguage Expected;
  };
  const Case cases[] = {
      {{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, SystemLanguage::Russian},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "fr_FR"}}, SystemLanguage::German},
      {{{"LANG", "fr_FR.UTF-8"}}, SystemLanguage::French},
      // Set but "C": it is the first non-empty one, so it decides.
      {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, SystemLanguage::Unknown},
      {{}, SystemLanguage::Unknown},
  };
  for (const Case& c : cases) {
    Engine::SystemLanguageSource source;
    // Unset gives nullopt and set but empty gives an empty string, so the source sees the
    // difference. The case is captured by reference and outlives the source.
    source.SetEnvironmentReader([&c](const char* name) -> std::optional<std::string> {
      const auto found = c.Environment.find(name);
      if (found == c.Environment.end()) return std::nullopt;
      return found->second;
    });
    EXPECT_EQ(source.Language(), c.Expected) << source.Locale();
  }
}

}  // namespace SystemLanguageTests
