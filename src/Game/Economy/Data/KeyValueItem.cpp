/*
 * Turns the text of a price cell into items in two passes of SplitAll, first at commas and then at
 * '=' and spaces inside each piece, and writes an item back as text.
 */
#include "Game/Economy/Data/KeyValueItem.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Engine/Text/NumberFormat.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/InvariantNumber.h"

namespace Game::Economy::Data {

using Quillfern::Helpers::Extensions::ExtensionsString;

namespace KeyValueItemText {

// Every piece between separators, empty ones included.
std::vector<std::string_view> SplitAll(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The loop goes one step past the end to push the last piece, so the size test must come
    // before text[i] is read. "a,,b" gives "a", "" and "b".
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

}  // namespace KeyValueItemText

bool KeyValueItem::TryParseAmount(std::string_view text, float& amount) {
  float read = 0.0f;
  if (Quillfern::Helpers::Utils::TryParseInvariant(text, read, Quillfern::Helpers::Utils::NumberStyle::Float) &&
      std::isfinite(read)) {
    amount = read;
    return true;
  }
  amount = 0.0f;
  return false;
}

bool KeyValueItem::TryParse(std::string_view value, std::vector<KeyValueItem>& result) {
  using KeyValueItemText::SplitAll;
  result.clear();
  if (ExtensionsString::IsBlank(value)) return false;
  for (const std::string_view piece : SplitAll(value, ",")) {
    if (ExtensionsString::IsBlank(piece)) continue;
    KeyValueItem item;
    // "coin = 3" splits into "coin", "", "" and "3"; once the 3 is taken as the amount, the rest
    // joins to "coin" with trailing spaces, which the final Trim removes.
    std::vector<std::string_view> tokens = SplitAll(ExtensionsString::Trim(piece), "= ");
    std::string id;
    if (tokens.size() >= 2) {
      // A failed read also writes 0 over the default of 1, so only a single-token item keeps 1.
      if (TryParseAmount(tokens.back(), item.Value)) tokens.pop_back();
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) id.push_back(' ');
        id.append(tokens[i]);
      }
    } else {
      id = std::string(ExtensionsString::Trim(piece));
    }
    item.Id = std::string(ExtensionsString::Trim(id));
    result.push_back(std::move(item));
  }
  return true;
}

bool KeyValueItem::IsSame(const KeyValueItem& kv) const {
  // The bound is the smallest positive float, so only a difference of exactly 0 passes.
  return Id == kv.Id && std::fabs(Value - kv.Value) < std::numeric_limits<float>::denorm_min();
}

std::string KeyValueItem::ToString() const {
  std::string text = Id + "=";
  Engine::Text::AppendNumber(text, Value);
  return text;
}

}  // namespace Game::Economy::Data
