#pragma once
// One item of a price, reward or cost cell: a resource (or another key the table's owner
// defines) and an amount. A cell is a comma-separated list of items:
//
//   "coin=10"          coin 10          "coin"        coin 1
//   "coin=10,wood=5"   coin 10; wood 5  "coin 2.5"    coin 2.5
//   "coin = 3"         coin 3           "gold coin"   gold coin 0 (the last word is no number)
//   ","                no items (still a success)
//
// Each piece is trimmed and split at '=' and ' '; with two or more tokens the last one is read
// as a float (a leading sign, the '.' point, ',' groups, an exponent) and dropped when it reads;
// a failed read makes the amount 0 and keeps the token in the id. The id is the remaining
// tokens joined by single spaces, trimmed. Amounts are floats here and widened to double where
// the stock adds them.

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

  KeyValueItem Clone() const { return *this; }
  // Same id (ordinal) and the same amount.
  bool IsSame(const KeyValueItem& kv) const;
  // "coin=10": the amount as a general-format number.
  std::string ToString() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Id", &KeyValueItem::Id), Engine::Field("Value", &KeyValueItem::Value)};
  }
};

}  // namespace Game::Economy::Data
