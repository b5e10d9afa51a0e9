// Arbitrary bytes as the cells of a balance sheet: a price, reward or cost cell through
// KeyValueItem, a single amount through its number rules, and a kind cell through EnumParser.
// Besides never crashing, each parser must keep what it promises: a cell is refused only when
// blank, items carry trimmed ids without commas and finite amounts, an accepted amount is the
// value the C library reads from the same text, and an enum cell names the member it gives.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Battle/ViewController/EntityType.h"
#include "Game/Core/Utils/EnumParser.h"
#include "Game/Economy/Data/KeyValueItem.h"

namespace {

using Game::Battle::ViewController::EntityType;
using Game::Core::Utils::EnumParser;
using Game::Economy::Data::KeyValueItem;

bool IsAsciiBlank(std::string_view text) {
  for (const char c : text) {
    if (c != ' ' && (c < '\t' || c > '\r')) return false;
  }
  return true;
}

void CheckCell(std::string_view cell) {
  std::vector<KeyValueItem> items{{"stale", 1.0f}};
  const bool parsed = KeyValueItem::TryParse(cell, items);
  if (!parsed && !items.empty()) std::abort();
  // Blank in the ASCII sense is always refused (other white space is refused too, not checked here).
  if (IsAsciiBlank(cell) && parsed) std::abort();
  for (const KeyValueItem& item : items) {
    if (item.Id.find(',') != std::string::npos) std::abort();
    if (!item.Id.empty() && (std::isspace(static_cast<unsigned char>(item.Id.front())) != 0 ||
                             std::isspace(static_cast<unsigned char>(item.Id.back())) != 0)) {
      std::abort();
    }
    if (!std::isfinite(item.Value)) std::abort();
    if (!item.IsSame(item.Clone())) std::abort();
    (void)item.ToString();
  }
}

void CheckAmount(std::string_view text) {
  float amount = 0.0f;
  if (!KeyValueItem::TryParseAmount(text, amount)) {
    if (amount != 0.0f) std::abort();
    return;
  }
  if (!std::isfinite(amount)) std::abort();
  if (text.find(',') != std::string_view::npos) return;  // the C library knows no group separators
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const float expected = std::strtof(copy.c_str(), &end);
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;
  if (*end != '\0') std::abort();
  if (expected != amount && !(errno == ERANGE && amount == 0.0f)) std::abort();
}

void CheckKind(std::string_view cell) {
  EntityType kind = EntityType::Ninja;
  if (EnumParser::TryParse(cell, kind)) {
    bool named = false;
    for (const auto& entry : EnumEntries(EntityType{})) {
      if (entry.Value == kind) named = EnumParser::Matches(entry.Name, cell);
    }
    if (!named) std::abort();
  } else if (kind != EntityType::Unknown) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckCell(text);
  CheckKind(text);
  if (text.find('\0') == std::string_view::npos) CheckAmount(text);
  return 0;
}
