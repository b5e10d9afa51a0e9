#pragma once
// KeyValueItem: one (Id, Value) pair of a price, reward or cost cell, "coin=10,wood=5". Every
// table with such a column reads it through TryParse, so the whole game shares one grammar:
//
//   "coin=10"          coin 10          "coin"        coin 1
//   "coin=10,wood=5"   coin 10; wood 5  "coin 2.5"    coin 2.5
//   "coin = 3"         coin 3           "gold coin"   gold coin 0 (the last word is no number)
//   ","                no items (still a success)
//
// - items are separated by commas; blank items are skipped;
// - each item is trimmed (Unicode white space) and split at '=' and ' '; with two or more
//   tokens the last one is read as an amount and dropped when it reads; a failed read makes
//   the amount 0 and keeps the word in the id, so a sheet's typo shows up as a free price
//   rather than silently as 1; the id is the remaining tokens joined by single spaces, trimmed;
// - an amount follows the game's number rules for a plain float (InvariantNumber.h,
//   NumberStyle::Float: leading sign, '.' point, ',' groups, exponent, surrounding blanks),
//   except that NaN and the infinities (also a number too large for a float) are no amount:
//   such a price would poison every sum the economy makes with it.
//
// TryParse is false only for a blank cell; callers that need an item check the count.
// Amounts are floats here and widened to double where the stock adds them.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"

namespace Game::Economy::Data {

class KeyValueItem final {
 public:
  std::string Id;
  float Value = 1.0f;

  // result is always replaced; false for a blank cell (result empty), true otherwise even when
  // every piece was blank.
  static bool TryParse(std::string_view value, std::vector<KeyValueItem>& result);
  // One amount by the rules above; false with amount 0 when text is none.
  static bool TryParseAmount(std::string_view text, float& amount);

  KeyValueItem Clone() const { return *this; }
  // Same id (ordinal, case-sensitive) and the same amount.
  bool IsSame(const KeyValueItem& kv) const;
  // "coin=10": the amount as a general-format number; for messages, never read back.
  std::string ToString() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &KeyValueItem::Id), Engine::Field("Value", &KeyValueItem::Value)};
  }
};

}  // namespace Game::Economy::Data
