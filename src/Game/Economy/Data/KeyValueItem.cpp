#include "Game/Economy/Data/KeyValueItem.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "Engine/Text/Format.h"

namespace Game::Economy::Data {

namespace KeyValueItemText {

// The length of the white-space character (as the runtime's Trim counts white space) that
// starts text, 0 when text does not start with one. Sheets pasted from documents bring
// no-break and ideographic spaces along, so the UTF-8 forms count too.
std::size_t WhiteSpaceAt(std::string_view text) {
  if (text.empty()) return 0;
  const auto c0 = static_cast<unsigned char>(text[0]);
  if (c0 == ' ' || (c0 >= '\t' && c0 <= '\r')) return 1;
  if (text.size() >= 2 && c0 == 0xC2) {
    const auto c1 = static_cast<unsigned char>(text[1]);
    if (c1 == 0x85 || c1 == 0xA0) return 2;
  }
  if (text.size() >= 3) {
    const auto c1 = static_cast<unsigned char>(text[1]);
    const auto c2 = static_cast<unsigned char>(text[2]);
    if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
    // U+2000..200A, U+2028, U+2029, U+202F
    if (c0 == 0xE2 && c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
  }
  return 0;
}

// Like WhiteSpaceAt, for the character that ends text.
std::size_t WhiteSpaceBefore(std::string_view text) {
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    if (WhiteSpaceAt(text.substr(text.size() - length)) == length) return length;
  }
  return 0;
}

std::string_view Trim(std::string_view text) {
  while (std::size_t n = WhiteSpaceAt(text)) text.remove_prefix(n);
  while (std::size_t n = WhiteSpaceBefore(text)) text.remove_suffix(n);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace KeyValueItemText

bool KeyValueItem::TryParseAmount(std::string_view text, float& amount) {
  using KeyValueItemText::IsDigit;
  using KeyValueItemText::IsNumberWhite;
  amount = 0.0f;
  std::size_t at = 0;
  while (at < text.size() && IsNumberWhite(text[at])) ++at;
  std::size_t end = text.size();
  while (end > at && IsNumberWhite(text[end - 1])) --end;

  // The number is rebuilt without group separators for from_chars, which knows none.
  std::string plain;
  plain.reserve(end - at);
  if (at < end && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') plain += '-';
    ++at;
  }
  bool digits = false;
  bool point = false;
  // Where the first significant digit sits against the point, to tell overflow from underflow.
  long long magnitude = 0;
  bool significant = false;
  for (; at < end; ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      digits = true;
      if (c != '0') significant = true;
      if (!point && significant) ++magnitude;
      if (point && !significant) --magnitude;
      plain += c;
    } else if (c == '.' && !point) {
      point = true;
      plain += c;
    } else if (c == ',' && digits && !point) {
      // a group separator: ignored
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (at < end && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t next = at + 1;
    bool negative = false;
    if (next < end && (text[next] == '+' || text[next] == '-')) negative = text[next++] == '-';
    if (next < end && IsDigit(text[next])) {
      plain += 'e';
      if (negative) plain += '-';
      long long exponent = 0;
      for (; next < end && IsDigit(text[next]); ++next) {
        plain += text[next];
        if (exponent < 1'000'000) exponent = exponent * 10 + (text[next] - '0');
      }
      magnitude += negative ? -exponent : exponent;
      at = next;
    }
  }
  if (at != end) return false;

  float parsed = 0.0f;
  const auto [stop, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (stop != plain.data() + plain.size()) return false;
  if (error == std::errc::result_out_of_range) {
    // Too small to hold reads as zero, as the runtime reads it; too large is no amount.
    if (!significant || magnitude < 0) {
      amount = plain.front() == '-' ? -0.0f : 0.0f;
      return true;
    }
    return false;
  }
  if (error != std::errc() || !std::isfinite(parsed)) return false;
  amount = parsed;
  return true;
}

bool KeyValueItem::TryParse(std::string_view value, std::vector<KeyValueItem>& result) {
  using KeyValueItemText::Trim;
  result.clear();
  if (Trim(value).empty()) return false;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string_view::npos) comma = value.size();
    const std::string_view piece = Trim(value.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;

    KeyValueItem item;
    item.Value = 1.0f;
    std::vector<std::string_view> tokens;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= piece.size(); ++i) {
      if (i == piece.size() || piece[i] == '=' || piece[i] == ' ') {
        tokens.push_back(piece.substr(from, i - from));
        from = i + 1;
      }
    }
    if (tokens.size() >= 2) {
      // A failed read leaves the amount at 0 and the word in the id.
      if (TryParseAmount(tokens.back(), item.Value)) tokens.pop_back();
      std::string id;
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) id += ' ';
        id += tokens[i];
      }
      item.Id = std::string(Trim(id));
    } else {
      item.Id = std::string(piece);
    }
    result.push_back(std::move(item));
  }
  return true;
}

bool KeyValueItem::IsSame(const KeyValueItem& kv) const {
  return Id == kv.Id && std::fabs(Value - kv.Value) < std::numeric_limits<float>::denorm_min();
}

std::string KeyValueItem::ToString() const { return Engine::Text::Format("{0}={1}", Id, Value); }

}  // namespace Game::Economy::Data
