/*
 * Exercises the static Localizator from finding tables and choosing a language to looking up and
 * formatting text. Tables are read on first use, so tests write their files before the first call
 * that needs them. A lookup that names no table goes to the general one, and a key without a text
 * comes back as itself and is announced through OnMissedKey, which some tests record. The language
 * in force depends on a choice for the run, the stored preference and the device, and tests change
 * these in turn to see which one shows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/IO/PlayerPrefs.h"
#include "Quillfern/Localization/Example.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Localization/LocalizationFixture.h"

namespace LocalizationTests {

using Quillfern::Localization::CaseType;
using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::Localizator;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class LocalizatorTest : public LocalizationApp {
 protected:
  void WriteGeneral() { WriteTable("general", "key\tEnglish\tRussian\ncoin\tCoins\tМонеты\nhello\thello\tпривет\n"); }

  // Key and table name of each reported miss, in order; the table name is empty when the lookup
  // named none.
  std::vector<std::pair<std::string, std::string>> missed;
  void ListenForMisses() {
    missedKeys = Engine::Subscribe(Localizator::OnMissedKey(), [this](std::string_view key, std::string_view table) {
      // The views are turned into strings here, so the record does not depend on the sender's
      // buffers once the event returns.
      missed.emplace_back(key, table);
    });
  }
  // A member, so that listening outlasts ListenForMisses. It is declared after the vector and
  // therefore destroyed before it, so the callback cannot write to a vector that is gone.
  Engine::Subscription missedKeys;
};

TEST_F(LocalizatorTest, WithoutTablesAKeyIsItselfAndReportedMissing) {
  ListenForMisses();
  // Subscribing is the first use of Localizator here and is enough to start the search for tables:
  // the warning is there before any lookup.
  EXPECT_THAT(log.Warnings(), ElementsAre("Localizator: no tables exist"));
  EXPECT_EQ(Localizator::Get("coin"), "coin");
  EXPECT_THAT(missed, ElementsAre(std::pair<std::string, std::string>{"coin", ""}));
  EXPECT_EQ(Localizator::GeneralTable(), nullptr);
  EXPECT_EQ(Localizator::Languages(), nullptr);
  // -1 means that the current language has no place in the list, here because there is no list.
  EXPECT_EQ(Localizator::LanguageIndex(), -1);
  Localizator::SetLanguageIndex(1);  // no languages to choose from: nothing is stored
  EXPECT_FALSE(app.GetPlayerPrefs().HasKey(Localizator::ForceLangKey));
  std::string text;
  EXPECT_FALSE(Localizator::TryGet("coin", text));
  // A failed TryGet still writes the key to the output, so the text is no longer empty.
  EXPECT_EQ(text, "coin");
  EXPECT_FALSE(Localizator::IsLocalizable("coin"));
  EXPECT_TRUE(Localizator::GetAllValuesForKey("coin").empty());
}

TEST_F(LocalizatorTest, TablesLoadUnderExactNamesAndTheLaterGeneralWins) {
  WriteTable("General", "key\ten\ncoin\tCoins (General)\n");
  WriteTable("general", "key\ten\tru\ncoin\tCoins\tМонеты\n");
  WriteTable("Shop/items", "key\tEnglish\nsword\tSword\n");
  WriteTable("Other/items", "key\tEnglish\nsword\tBlade\n");
  dir.Write("assets/Localization/Stray.json", R"({"$type": "Nothing"})");
  ListenForMisses();

  // Five files give three tables. Names are case-sensitive, so General and general both count;
  // Shop/items is refused because Other/items comes first and has the same name; Stray has a type
  // that cannot be loaded.
  EXPECT_THAT(Localizator::Tables(), testing::SizeIs(3));
  ASSERT_NE(Localizator::GeneralTable(), nullptr);
  // Path order: General, Other/items, Shop/items, Stray, general.
  EXPECT_EQ(Localizator::GeneralTable()->TableName(), "general");
  EXPECT_EQ(Localizator::Get("coin"), "Coins");
  // The earlier General lost its place as the general table but can still be reached by its exact
  // name.
  EXPECT_EQ(Localizator::Get("coin", "General"), "Coins (General)");
  // Among non-general tables the first one loaded keeps the name, the reverse of the rule for the
  // general table.
  EXPECT_EQ(Localizator::Get("sword", "items"), "Blade");
  EXPECT_EQ(Localizator::Get("sword", "nowhere"), "sword");
  // The miss carries the table name that was asked for, even though no such table exists.
  EXPECT_THAT(missed, ElementsAre(std::pair<std::string, std::string>{"sword", "nowhere"}));

  const std::vector<std::string> infos = log.Texts(Engine::LogType::Log);
  EXPECT_THAT(infos, Contains("Localizator: general table 'General' is loaded with languages: English"));
  EXPECT_THAT(infos, Contains("Localizator: general table 'general' is loaded with languages: English, Russian"));
  EXPECT_THAT(infos, Contains("Localizator: non-general table 'items' is loaded with languages: English"));
  EXPECT_THAT(log.Warnings(), Contains("Localizator: table with name \"items\" already exist"));
  EXPECT_THAT(log.Warnings(), Contains(HasSubstr("Stray.json")));

  std::string text;
  EXPECT_TRUE(Localizator::TryGet("sword", text, "items"));
  EXPECT_EQ(text, "Blade");
  // An unknown table name falls back to the general table.
  EXPECT_TRUE(Localizator::TryGet("coin", text, "nowhere"));
  EXPECT_EQ(text, "Coins");
  EXPECT_TRUE(Localizator::IsLocalizable("sword", "items"));
  // Without a table name the general table is asked, and sword is not in it.
  EXPECT_FALSE(Localizator::IsLocalizable("sword"));
  EXPECT_FALSE(Localizator::IsLocalizable("sword", "nowhere"));
  EXPECT_FALSE(Localizator::IsLocalizable(""));
  Quillfern::Localization::LocalizationTable* table = nullptr;
  EXPECT_TRUE(Localizator::TryGetTable("items", table));
  EXPECT_EQ(table->GetPath(), "Localization/Other/items");
  EXPECT_FALSE(Localizator::TryGetTable("Items", table));
  // A failed TryGetTable clears the pointer, which still held the items table from the call
  // before.
  EXPECT_EQ(table, nullptr);
}

TEST_F(LocalizatorTest, TheRunLanguageThenThePreferenceThenTheDevice) {
  WriteGeneral();
  SetDeviceLocale("ru_RU.UTF-8");
  EXPECT_EQ(Localizator::Language(), DeviceLanguage::Russian);
  EXPECT_EQ(Localizator::Get("coin"), "Монеты");

  int changes = 0;
  const Engine::Subscription counting = Engine::Subscribe(Localizator::OnLanguageChanged(), [&changes] { ++changes; });
  Localizator::SetLanguage(DeviceLanguage::English);
  // The choice is stored as an integer, 10 for English. The same 10 is expected again below, after
  // the run language has changed to Russian.
  EXPECT_EQ(app.GetPlayerPrefs().GetInt(Localizator::ForceLangKey, -1), 10);
  EXPECT_EQ(Localizator::Get("coin"), "Coins");

  // Forced for the run: the preference keeps the player's choice.
  Localizator::SetRunLanguage(app, DeviceLanguage::Russian);
  EXPECT_EQ(Localizator::Get("coin"), "Монеты");
  EXPECT_EQ(app.GetPlayerPrefs().GetInt(Localizator::ForceLangKey, -1), 10);
  // A choice the player makes during that run still shows.
  Localizator::SetLanguage(DeviceLanguage::English);
  EXPECT_EQ(Localizator::Get("coin"), "Coins");

  Localizator::LocalizatorSetDefault();
  // The stored key is removed, not overwritten with the device's language.
  EXPECT_FALSE(app.GetPlayerPrefs().HasKey(Localizator::ForceLangKey));
  EXPECT_EQ(Localizator::Language(), DeviceLanguage::Russian);
  // One change each for English, the run's Russian, English again and the return to the default.
  // The second English counts although the preference already held it, because the language in
  // force was Russian.
  EXPECT_EQ(changes, 4);

  // A hand-edited preference naming no language reads the first column.
  app.GetPlayerPrefs().SetInt(Localizator::ForceLangKey, 999);
  // The preference was set without going through Localizator, so the event is raised by hand to
  // have the texts follow it.
  Localizator::OnLanguageChanged().Invoke();
  EXPECT_EQ(Localizator::Get("coin"), "Coins");
  // The index stays -1 even though texts are read from column 0: it tells where the language is
  // listed, not which column stands in for it.
  EXPECT_EQ(Localizator::LanguageIndex(), -1);
}

// The sample component flips between the two languages, from whichever the device speaks.
TEST_F(LocalizatorTest, TheExampleTogglesBetweenEnglishAndRussian) {
  WriteGeneral();
  auto& example = MakeLabel("Example").AddComponent<Quillfern::Localization::Example>();
  example.ToggleLanguage();  // German device: not Russian, so Russian
  EXPECT_EQ(Localizator::Get("coin"), "Монеты");
  example.ToggleLanguage();
  // The text alone would not prove the switch, because an unlisted language such as the device's
  // German also reads the English column.
  EXPECT_EQ(Localizator::Language(), DeviceLanguage::English);
  EXPECT_EQ(Localizator::Get("coin"), "Coins");
}

TEST_F(LocalizatorTest, LanguageIndexIsClampedToTheGeneralTablesLanguages) {
  WriteGeneral();
  // With two languages the valid indexes are 0 and 1, so 99 becomes 1 and -5 becomes 0.
  const std::vector<std::pair<int, DeviceLanguage>> cases = {
      {99, DeviceLanguage::Russian}, {1, DeviceLanguage::Russian}, {0, DeviceLanguage::English},
      {-5, DeviceLanguage::English}};
  for (const auto& [index, expected] : cases) {
    Localizator::SetLanguageIndex(index);
    EXPECT_EQ(Localizator::Language(), expected) << index;
    EXPECT_EQ(Localizator::LanguageIndex(), expected == DeviceLanguage::English ? 0 : 1) << index;
  }
  EXPECT_THAT(*Localizator::Languages(), ElementsAre(DeviceLanguage::English, DeviceLanguage::Russian));
  // The German device is not among them.
  Localizator::LocalizatorSetDefault();
  // Clamping applies to setting an index; reading one for an unlisted language gives -1, not the
  // nearest entry.
  EXPECT_EQ(Localizator::LanguageIndex(), -1);
}

TEST_F(LocalizatorTest, ComplexPhrasesResolveNamedTokensOnly) {
  WriteGeneral();
  ListenForMisses();
  // A token is replaced when its braces hold a name. All-digit tokens such as {0} stay for a later
  // formatting step, and so do a hyphenated token, empty braces and an unclosed one. In {{coin}}
  // just the inner pair is a token, so the outer braces remain. An unknown name loses its braces,
  // because the lookup returns the bare key.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Reward {coin}", "Reward Coins"},
      {"{0} x {coin}, {1}", "{0} x Coins, {1}"},
      {"{coin}{coin}", "CoinsCoins"},
      {"{{coin}}", "{Coins}"},
      {"{unknown_key}", "unknown_key"},
      {"{a-b} {} {coin", "{a-b} {} {coin"},
      {"{0a}", "0a"},  // not all digits: a name
      {"", ""},
  };
  for (const auto& [phrase, expected] : cases) EXPECT_EQ(Localizator::GetComplex(phrase), expected) << phrase;
  // Tokens left in place, such as {0} and {a-b}, report no miss.
  EXPECT_THAT(missed, ElementsAre(std::pair<std::string, std::string>{"unknown_key", ""},
                                  std::pair<std::string, std::string>{"0a", ""}));
}

TEST_F(LocalizatorTest, CaseHelpersFollowUnicode) {
  struct Case {
    std::string Text;
    CaseType Type;
    std::string Expected;
  };
  // Capitalize changes the first character alone and by character, not by byte: ё takes two bytes
  // in UTF-8 and still becomes Ё. A leading digit has no upper case, and the letter after it is
  // left as it is. TitleCase returns its text unchanged.
  const std::vector<Case> cases = {
      {"hello", CaseType::Capitalize, "Hello"},
      {"hello", CaseType::TitleCase, "hello"},
      {"hello world", CaseType::Normal, "hello world"},
      {"привет, ёж", CaseType::UpperCase, "ПРИВЕТ, ЁЖ"},
      {"ПРИВЕТ Straße", CaseType::LowerCase, "привет straße"},
      {"ёлка", CaseType::Capitalize, "Ёлка"},
      {"é", CaseType::Capitalize, "É"},
      {"", CaseType::Capitalize, ""},
      {"1st place", CaseType::Capitalize, "1st place"},
  };
  for (const Case& c : cases) EXPECT_EQ(Localizator::FormatString(c.Text, c.Type), c.Expected) << c.Text;
  // Formatting needs no tables: these files are written after the loop above and are still picked
  // up.
  WriteGeneral();
  Localizator::SetLanguage(DeviceLanguage::Russian);
  // The case is applied to the translation, not to the key: hello gives привет, then Привет.
  EXPECT_EQ(Localizator::Get("hello", CaseType::Capitalize), "Привет");
  EXPECT_EQ(Localizator::linebreak("one<br>two<br>"), "one\ntwo\n");
  EXPECT_EQ(Localizator::localized("coin"), "Монеты");
  EXPECT_EQ(Localizator::GetAllLanguagesNames().size(), 44u);
  EXPECT_EQ(Localizator::GetAllLanguagesNames()[30], "Russian");
  // Unknown is one of the 44 names, so it sits at index 43.
  EXPECT_EQ(Localizator::GetAllLanguagesNames().back(), "Unknown");
}

}  // namespace LocalizationTests
