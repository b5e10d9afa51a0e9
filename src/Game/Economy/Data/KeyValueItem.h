#pragma once
// KeyValueItem: one (Id, Value) pair of a price, reward or cost cell, "coin=10,wood=5". Every
// table with such a column reads it through TryParse, so the whole game shares one grammar:
//
//   - items are separated by commas; blank items are skipped;
//   - an item is an id and an amount separated by "=" or blanks ("coin=10", "coin 10",
//     "coin = 10"); without an amount it counts 1 ("coin");
//   - the amount is the last word when it reads as a number in the game's locale (the invariant
//     one: "." point, "," groups, exponent, leading sign, surrounding blanks); when the last
//     word is not a number it stays in the id and the amount is 0 ("gold coin" is gold coin 0),
//     so a sheet's typo shows up as a free price rather than silently as 1;
//   - NaN, the infinities and amounts beyond a float's range do not read as numbers: such an
//     amount would poison every sum the economy makes with it.
//
// TryParse is false only for a blank cell; a cell of commas alone is true with no items, and
// callers that need an item check the count themselves.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Reflection/Fields.h"

namespace Game::Economy::Data {

class KeyValueItem final {
 public:
  std::string Id;
  float Value = 0.0f;

  // result is replaced (empty on failure).
  static bool TryParse(std::string_view value, std::vector<KeyValueItem>& result);
  // The number rules of an amount, for the whole text (surrounding white space allowed).
  static bool TryParseAmount(std::string_view text, float& amount);

  KeyValueItem Clone() const { return *this; }
  // Same id (exact, case-sensitive) and the same amount.
  bool IsSame(const KeyValueItem& kv) const;
  // "coin=10", the amount in the general number format; for messages, never read back.
  std::string ToString() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &KeyValueItem::Id), Engine::Field("Value", &KeyValueItem::Value)};
  }
};

}  // namespace Game::Economy::Data
