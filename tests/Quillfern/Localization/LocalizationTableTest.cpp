/*
 * Checks how rows of keys and texts become lookups, and what survives when new rows arrive. Most
 * tests write a general table to disk, fetch it through Localizator and compare what its lookups
 * return. The fixture's German device matches no language these tables offer, so texts come from
 * the first language column until a test sets another language. The later tests skip the disk for
 * their second set of rows and pass it straight to OnData, followed by MarkReady.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Quillfern/Localization/LocalizationTable.h"
#include "Quillfern/Localization/Localizator.h"
#include "Quillfern/Localization/LocalizationFixture.h"

namespace LocalizationTests {

using Quillfern::Localization::DeviceLanguage;
using Quillfern::Localization::LocalizationTable;
using Quillfern::Localization::Localizator;
using testing::ElementsAre;

using LocalizationTableTest = LocalizationApp;

TEST(LocalizationTableLanguages, HeaderCellsNameLanguagesByNameOrShortCode) {
  // Full names and short codes both match in any letter case.
  const std::map<std::string, DeviceLanguage> recognised = {
      {"English", DeviceLanguage::English}, {"russian", DeviceLanguage::Russian},
      {"GERMAN", DeviceLanguage::German},   {"en", DeviceLanguage::English},
      {"EN", DeviceLanguage::English},      {"eng", DeviceLanguage::English},
      {"ru", DeviceLanguage::Russian},      {"RUS", DeviceLanguage::Russian},
      {"ChineseTraditional", DeviceLanguage::ChineseTraditional},
  };
  for (const auto& [cell, expected] : recognised) {
    // Afrikaans is neither an expected result nor Unknown, so the checks show that the output is
    // written on success and on failure alike.
    DeviceLanguage language = DeviceLanguage::Afrikaans;
    EXPECT_TRUE(LocalizationTable::TryGetLanguage(cell, language)) << cell;
    EXPECT_EQ(language, expected) << cell;
  }
  // German is accepted by its full name above, yet its code de is not, so a language may lack a
  // short code. Cells are not trimmed either: the leading space makes " English" fail.
  for (const std::string cell : {"de", "fr", "", " English", "Englisch", "key"}) {
    DeviceLanguage language = DeviceLanguage::Afrikaans;
    EXPECT_FALSE(LocalizationTable::TryGetLanguage(cell, language)) << cell;
    EXPECT_EQ(language, DeviceLanguage::Unknown) << cell;
  }
}

TEST_F(LocalizationTableTest, AnUnlistedDeviceLanguageReadsTheFirstLanguageColumn) {
  WriteTable("general",
             "key\tEnglish\tRussian\n"
             "coin\tCoins\tМонеты\n"
             "blank\t\t\n"
             "only_ru\t\tТолько\n"
             "short\n"
             "\tno key\tбез ключа\n");
  LocalizationTable* table = Localizator::GeneralTable();
  ASSERT_NE(table, nullptr);
  EXPECT_THAT(table->AvailableLanguages(), ElementsAre(DeviceLanguage::English, DeviceLanguage::Russian));
  EXPECT_EQ((*table)["coin"], "Coins");
  // A row with every text blank is dropped, one with a Russian text only shows its key in English.
  std::vector<std::string> keys;
  for (const auto& row : table->Table()) keys.push_back(row.Key);
  // The header stays in the table as a row whose key is its own first cell. Besides the blank row,
  // "short" is dropped for having no text cell and the last row for having no key.
  EXPECT_THAT(keys, ElementsAre("key", "coin", "only_ru"));
  EXPECT_EQ((*table)["only_ru"], "only_ru");
  // Getting the key back from a lookup does not count as having a translation.
  EXPECT_FALSE(table->TranslationExist("only_ru"));

  Localizator::SetLanguage(DeviceLanguage::Russian);
  EXPECT_EQ((*table)["coin"], "Монеты");
  EXPECT_EQ((*table)["only_ru"], "Только");
  EXPECT_EQ((*table)["missing"], "missing");
  // A key that finds nothing comes back exactly as given, spaces included.
  EXPECT_EQ((*table)["  "], "  ");
}

TEST_F(LocalizationTableTest, LookupsAndGetAll) {
  WriteTable("general",
             "key\ten\tde\tru\n"  // de names no language: only en and ru are available
             "coin\tCoins\tMünzen\tМонеты\n"
             "coin\tCoins again\t\t\n"
             "gem\tGem\n");
  LocalizationTable* table = Localizator::GeneralTable();
  ASSERT_NE(table, nullptr);
  EXPECT_THAT(table->AvailableLanguages(), ElementsAre(DeviceLanguage::English, DeviceLanguage::Russian));
  // The later row of an equal key wins the lookup; GetAll reads the first.
  EXPECT_EQ((*table)["coin"], "Coins again");
  std::string text;
  EXPECT_TRUE(table->TryGet("gem", text));
  EXPECT_EQ(text, "Gem");
  EXPECT_FALSE(table->TryGet("Gem", text));  // Strict: letter case counts
  EXPECT_EQ(text, "Gem");
  // Each text pairs with its own column's language: the unrecognised de column shifts nothing.
  EXPECT_EQ(table->GetAll("coin"),
            (std::map<DeviceLanguage, std::string>{{DeviceLanguage::English, "Coins"}, {DeviceLanguage::Russian, "Монеты"}}));
  Localizator::SetLanguage(DeviceLanguage::Russian);
  // The later coin row has a blank Russian cell, and a blank does not override: English comes from
  // the second row, Russian still from the first.
  EXPECT_EQ((*table)["coin"], "Монеты");
  // Unlike a lookup, GetAll does not fall back to the key: an empty or unknown key gives an empty
  // map.
  EXPECT_TRUE(table->GetAll("").empty());
  EXPECT_TRUE(table->GetAll("nothing").empty());
}

TEST_F(LocalizationTableTest, IgnoreCaseKeysAndLineBreakTokens) {
  // The cell holds a backslash and an n as two characters. In the raw string the JSON escape \\n
  // decodes to the same two, so the token matches the cell's text and not a real line feed.
  WriteTable("general", "key\tEnglish\nHello\tFirst\\nSecond<nl>Third\n",
             R"(, "keysCompare": "IgnoreCase", "newLineTokens": ["\\n", "<nl>"])");
  LocalizationTable* table = Localizator::GeneralTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ((*table)["HELLO"], "First\nSecond\nThird");
  EXPECT_EQ((*table)["hello"], "First\nSecond\nThird");
}

TEST_F(LocalizationTableTest, AHeaderWithoutLanguagesLeavesTheMapAsItWas) {
  WriteTable("general", "key\tEnglish\ncoin\tCoins\n");
  LocalizationTable* table = Localizator::GeneralTable();
  ASSERT_NE(table, nullptr);
  // Klingon names no language, so the list of languages empties while the texts already mapped
  // stay: coin reads "Coins", not "Qapla".
  table->OnData({{"key", "Klingon"}, {"coin", "Qapla"}});
  table->MarkReady(true);
  EXPECT_TRUE(table->AvailableLanguages().empty());
  EXPECT_EQ((*table)["coin"], "Coins");

  // Data that keeps no row changes nothing either.
  table->OnData({{"", "x"}, {"only key"}});
  // The two rows are the header and the coin row already held. Of the new rows one has no key and
  // the other no text, so both are dropped and the old ones remain.
  EXPECT_EQ(table->Table().size(), 2u);
}

TEST_F(LocalizationTableTest, ASheetFetchedAgainShowsWithoutALanguageChange) {
  WriteTable("general", "key\tEnglish\ncoin\tCoins\n");
  LocalizationTable* table = Localizator::GeneralTable();
  ASSERT_NE(table, nullptr);
  // The asset has to be ready before the new rows arrive, or this would be a first load and not a
  // repeated one.
  ASSERT_TRUE(table->IsReady());
  // What a second fetch of the ready asset does: new rows, then MarkReady (OnDataUpdate only).
  table->OnData({{"key", "English"}, {"coin", "Gold coins"}});
  table->MarkReady(true);
  EXPECT_EQ((*table)["coin"], "Gold coins");
  // A failed fetch keeps what is there.
  table->MarkReady(false);
  EXPECT_EQ((*table)["coin"], "Gold coins");
}

}  // namespace LocalizationTests
