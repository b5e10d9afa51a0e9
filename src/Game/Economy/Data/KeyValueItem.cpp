#include "Game/Economy/Data/KeyValueItem.h"

#include <cmath>
#include <limits>

#include "Engine/Text/NumberFormat.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"
#include "Quillfern/Helpers/Utils/InvariantNumber.h"

namespace Game::Economy::Data {

using Quillfern::Helpers::Extensions::ExtensionsString;

namespace {

std::vector<std::string_view> SplitAll(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

}  // namespace

bool KeyValueItem::TryParse(std::string_view value, std::vector<KeyValueItem>& result) {
  result.clear();
  if (ExtensionsString::IsBlank(value)) return false;
  for (const std::string_view piece : SplitAll(value, ",")) {
    if (ExtensionsString::IsBlank(piece)) continue;
    KeyValueItem item;
    std::vector<std::string_view> tokens = SplitAll(ExtensionsString::Trim(piece), "= ");
    std::string id;
    if (tokens.size() >= 2) {
      float amount = 0;
      if (Quillfern::Helpers::Utils::TryParseInvariant(tokens.back(), amount,
                                                       Quillfern::Helpers::Utils::NumberStyle::Float)) {
        tokens.pop_back();
      } else {
        amount = 0;
      }
      item.Value = amount;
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
  return Id == kv.Id && std::fabs(Value - kv.Value) < std::numeric_limits<float>::denorm_min();
}

std::string KeyValueItem::ToString() const {
  std::string text = Id + "=";
  Engine::Text::AppendNumber(text, Value);
  return text;
}

}  // namespace Game::Economy::Data
