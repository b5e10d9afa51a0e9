/*
 * Pins down how the text of a table cell becomes ids with amounts, and how such items compare and
 * print. A cell is split at commas first, then an amount is looked for at the end of each piece;
 * the amount reader is also tested alone for input a cell can't pass to it. Both readers must
 * overwrite their output even when they refuse the text, so each check starts from a stale value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Economy/Data/KeyValueItem.h"

namespace KeyValueItemTests {

using Game::Economy::Data::KeyValueItem;

struct Item {
  std::string Id;
  float Value;
};

// Parsed is false only for a blank cell. Commas alone parse to no items, and a bad amount still
// counts as parsed.
struct Case {
  std::string Cell;
  bool Parsed;
  std::vector<Item> Items;
};

TEST(KeyValueItem, ParsesTheCellGrammar) {
  // An id alone gets the amount 1. When the last part is not a number, the whole piece becomes the
  // id with amount 0, and an equals sign in it turns into a space: "coin=1e" gives "coin 1e".
  // Blank pieces between commas are dropped, but "=5" keeps an item with an empty id.
  const Case cases[] = {
      {"coin=10", true, {{"coin", 10.0f}}},
      {"coin=10,wood=5", true, {{"coin", 10.0f}, {"wood", 5.0f}}},
      {"coin", true, {{"coin", 1.0f}}},
      {"coin 2.5", true, {{"coin", 2.5f}}},
      {"coin = 3", true, {{"coin", 3.0f}}},
      {"gold coin", true, {{"gold coin", 0.0f}}},
      {",,,", true, {}},
      {",", true, {}},
      {"", false, {}},
      {"   ", false, {}},
      {"\t\r\n", false, {}},
      {"\xC2\xA0", false, {}},  // a no-break space is blank too
      {" coin=10 , , wood=5,", true, {{"coin", 10.0f}, {"wood", 5.0f}}},
      {"gold coin=7", true, {{"gold coin", 7.0f}}},
      {"coin=", true, {{"coin", 0.0f}}},
      {"=5", true, {{"", 5.0f}}},
      {"coin=-2", true, {{"coin", -2.0f}}},
      {"coin=+.5", true, {{"coin", 0.5f}}},
      {"coin=5.", true, {{"coin", 5.0f}}},
      {"coin=1e3", true, {{"coin", 1000.0f}}},
      {"coin=1E-2", true, {{"coin", 0.01f}}},
      {"coin=\t4", true, {{"coin", 4.0f}}},
      {"coin=1e", true, {{"coin 1e", 0.0f}}},  // an exponent needs digits
      {"coin=5-", true, {{"coin 5-", 0.0f}}},  // no trailing sign in an amount
      {"coin=(5)", true, {{"coin (5)", 0.0f}}},
      {"coin=0x10", true, {{"coin 0x10", 0.0f}}},
      {"coin=NaN", true, {{"coin NaN", 0.0f}}},
      {"coin=Infinity", true, {{"coin Infinity", 0.0f}}},
      {"coin=1e39", true, {{"coin 1e39", 0.0f}}},  // beyond a float
      {"coin=1e-60", true, {{"coin", 0.0f}}},      // too small reads as zero
      {"coin=1,000", true, {{"coin", 1.0f}, {"000", 1.0f}}},  // the comma separates items first
      {"Coin=1,coin=2", true, {{"Coin", 1.0f}, {"coin", 2.0f}}},
  };
  for (const Case& c : cases) {
    // The stale item must be gone afterwards, for refused cells as well.
    std::vector<KeyValueItem> result{{"stale", 9.0f}};
    EXPECT_EQ(KeyValueItem::TryParse(c.Cell, result), c.Parsed) << '"' << c.Cell << '"';
    // Fatal, because the loop below uses the size of the result to index the expected items.
    ASSERT_EQ(result.size(), c.Items.size()) << '"' << c.Cell << '"';
    for (std::size_t i = 0; i < result.size(); ++i) {
      EXPECT_EQ(result[i].Id, c.Items[i].Id) << '"' << c.Cell << "\" item " << i;
      EXPECT_EQ(result[i].Value, c.Items[i].Value) << '"' << c.Cell << "\" item " << i;
    }
  }
}

// Amounts read by the invariant rules: group commas inside one amount (reachable only through
// TryParseAmount, since a cell splits at commas first) and surrounding white space.
TEST(KeyValueItem, AmountsFollowTheInvariantNumberRules) {
  struct AmountCase {
    const char* Text;
    bool Parsed;
    float Value;
  };
  // Group commas are skipped wherever they follow a digit of the whole part, so "1,,0" reads as
  // 10, but one at the start or after the decimal point refuses the text. The largest float is
  // about 3.403e38, which puts 3.4e38 inside and 3.5e38 outside. 1e-40 is below the normal float
  // range and must still not become zero.
  const AmountCase cases[] = {
      {"1,000.5", true, 1000.5f}, {"1,,0", true, 10.0f}, {",5", false, 0.0f}, {"1.5,0", false, 0.0f},
      {" 7 ", true, 7.0f},        {".", false, 0.0f},    {"-", false, 0.0f},  {"1.2.3", false, 0.0f},
      {"3.4e38", true, 3.4e38f},  {"3.5e38", false, 0.0f}, {"1e-40", true, 1e-40f}, {"", false, 0.0f},
  };
  for (const AmountCase& c : cases) {
    // A refused text has to write 0 over this 42.
    float amount = 42.0f;
    EXPECT_EQ(KeyValueItem::TryParseAmount(c.Text, amount), c.Parsed) << '"' << c.Text << '"';
    EXPECT_EQ(amount, c.Value) << '"' << c.Text << '"';
  }
  float amount = 1.0f;
  ASSERT_TRUE(KeyValueItem::TryParseAmount("-0", amount));
  // Negative zero equals zero, so only the sign bit can show that the minus was kept.
  EXPECT_TRUE(std::signbit(amount));
}

TEST(KeyValueItem, IsSameComparesIdsExactlyAndAmountsForEquality) {
  const KeyValueItem coin{"coin", 10.0f};
  EXPECT_TRUE(coin.IsSame(KeyValueItem{"coin", 10.0f}));
  EXPECT_TRUE(coin.IsSame(coin.Clone()));
  EXPECT_FALSE(coin.IsSame(KeyValueItem{"Coin", 10.0f}));
  // The next float above 10 already counts as different, so there is no tolerance.
  EXPECT_FALSE(coin.IsSame(KeyValueItem{"coin", std::nextafter(10.0f, 11.0f)}));
  const KeyValueItem nan{"coin", std::numeric_limits<float>::quiet_NaN()};
  // NaN is unequal to itself, so an item holding it is not even the same as itself.
  EXPECT_FALSE(nan.IsSame(nan));
  EXPECT_TRUE((KeyValueItem{"coin", 0.0f}).IsSame(KeyValueItem{"coin", -0.0f}));
}

TEST(KeyValueItem, ToStringShowsIdAndGeneralAmount) {
  EXPECT_EQ((KeyValueItem{"coin", 10.0f}).ToString(), "coin=10");
  EXPECT_EQ((KeyValueItem{"gold coin", 2.5f}).ToString(), "gold coin=2.5");
  // A float can't hold 0.1 exactly; the text must be the short form and not show the rounding
  // digits.
  EXPECT_EQ((KeyValueItem{"wood", 0.1f}).ToString(), "wood=0.1");
  EXPECT_EQ((KeyValueItem{"gem", 1e10f}).ToString(), "gem=1E+10");
}

}  // namespace KeyValueItemTests
