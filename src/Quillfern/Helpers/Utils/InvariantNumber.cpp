/*
 * Reads table text as numbers and bools by ASCII rules of its own, so the device's locale plays no
 * part. Scan first splits the text into a sign, digits, a count of fractional digits and an
 * exponent. ToInteger then scales those digits in integer arithmetic, while ToReal respells them
 * for std::from_chars. The caller's variable is written only on success.
 */
#include "Quillfern/Helpers/Utils/InvariantNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace Quillfern::Helpers::Utils {

namespace {

// The range takes in tab, line feed, vertical tab, form feed and carriage return; std::isspace
// would depend on the C locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A number split into its parts: digits (integer and fraction, without group separators or
// the point), how many of them are fractional, and the written exponent.
struct Scanned {
  bool Negative = false;
  // "1,234.50" gives the digits 123450 with FractionDigits 2.
  std::string Digits;
  std::size_t FractionDigits = 0;
  // Saturated well beyond any type's range, so a thousand-digit exponent cannot overflow.
  long Exponent = 0;
};

constexpr long ExponentLimit = 100000;

// Appends to out, so the caller passes a fresh Scanned; after false its contents are partial and
// must not be used.
bool Scan(std::string_view text, Scanned& out, NumberStyle style = NumberStyle::Any) {
  const bool any = style == NumberStyle::Any;
  text = TrimSpaces(text);
  std::size_t at = 0;
  bool signed_ = false;
  bool parenthesised = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    out.Negative = text[at] == '-';
    signed_ = true;
    ++at;
  } else if (any && at < text.size() && text[at] == '(') {
    out.Negative = true;
    parenthesised = true;
    ++at;
  }
  bool sawDigit = false;
  bool inFraction = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      out.Digits.push_back(c);
      if (inFraction) ++out.FractionDigits;
      sawDigit = true;
    } else if (c == ',' && sawDigit && !inFraction) {
      // Group sizes are not checked: "1,,5" reads as 15 and "5," as 5.
      continue;
    } else if (c == '.' && !inFraction) {
      inFraction = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t e = at + 1;
    bool negativeExponent = false;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
      negativeExponent = text[e] == '-';
      ++e;
    }
    if (e < text.size() && IsDigit(text[e])) {
      long exponent = 0;
      for (; e < text.size() && IsDigit(text[e]); ++e) {
        // Stops growing at six digits: 99999 can still become 999999, and later digits are read
        // but dropped.
        if (exponent < ExponentLimit) exponent = exponent * 10 + (text[e] - '0');
      }
      out.Exponent = negativeExponent ? -exponent : exponent;
      at = e;
    }
    // Without digits the "e" is not an exponent, and what follows fails below.
  }
  // Comes after the exponent, so "2e3-" is -2000. In NumberStyle::Float, or when a sign was
  // already read, a trailing sign stays unread and the final length test fails.
  if (any && !signed_ && !parenthesised && at < text.size() && (text[at] == '+' || text[at] == '-')) {
    out.Negative = text[at] == '-';
    ++at;
  }
  if (parenthesised) {
    // The parenthesis must close right after the number: "(5" fails here, and "(-5)" has already
    // failed for want of a digit.
    if (at >= text.size() || text[at] != ')') return false;
    ++at;
  }
  return at == text.size();
}

template <class Int>
bool ToInteger(const Scanned& number, Int& value) {
  std::string_view digits = number.Digits;
  // The decimal exponent of the last digit.
  long scale = number.Exponent - static_cast<long>(number.FractionDigits);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  // Zero is settled before any scaling, so the exponent of "0e99999" does not matter.
  if (digits.empty()) {
    value = 0;
    return true;
  }
  // Digits below the units must all be zero.
  while (scale < 0 && !digits.empty()) {
    // "12.50e1" arrives as digits 1250 with scale -1; one zero is dropped and 125 is left. In
    // "12.5" the last digit is 5, so the read fails.
    if (digits.back() != '0') return false;
    digits.remove_suffix(1);
    ++scale;
  }
  if (digits.empty()) {
    value = 0;
    return true;
  }
  using Wide = unsigned long long;
  // A negative number may reach one further: for std::int32_t 2147483648 against 2147483647.
  const Wide limit = number.Negative ? static_cast<Wide>(std::numeric_limits<Int>::max()) + 1
                                     : static_cast<Wide>(std::numeric_limits<Int>::max());
  Wide magnitude = 0;
  for (const char c : digits) {
    magnitude = magnitude * 10 + static_cast<Wide>(c - '0');
    if (magnitude > limit) return false;
  }
  for (; scale > 0; --scale) {
    // Tested before multiplying, so the product stays within the limit: for std::int32_t 214748364
    // may still grow to 2147483640, while 214748365 fails.
    if (magnitude > limit / 10) return false;
    magnitude *= 10;
  }
  if (magnitude > limit) return false;
  if (number.Negative) {
    // The lowest value has no positive counterpart in Int, so it is taken from the limits instead
    // of being negated.
    value = magnitude == limit ? std::numeric_limits<Int>::min() : static_cast<Int>(-static_cast<Int>(magnitude));
  } else {
    value = static_cast<Int>(magnitude);
  }
  return true;
}

template <class Real>
bool SpecialReal(std::string_view text, Real& value) {
  text = TrimSpaces(text);
  // Tested before the sign is taken off, so "-NaN" is not accepted.
  if (EqualsIgnoreCase(text, "NaN")) {
    value = std::numeric_limits<Real>::quiet_NaN();
    return true;
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (EqualsIgnoreCase(text, "Infinity")) {
    value = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
    return true;
  }
  return false;
}

template <class Real>
bool ToReal(std::string_view text, Real& value, NumberStyle style = NumberStyle::Any) {
  if (SpecialReal(text, value)) return true;
  Scanned number;
  if (!Scan(text, number, style)) return false;
  // "(1,234.5)" is respelled as "-1234.5e0", because from_chars takes no group commas, parentheses
  // or leading plus.
  std::string plain;
  plain.reserve(number.Digits.size() + 16);
  if (number.Negative) plain.push_back('-');
  const std::size_t integerDigits = number.Digits.size() - number.FractionDigits;
  plain.append(number.Digits, 0, integerDigits);
  if (integerDigits == 0) plain.push_back('0');
  if (number.FractionDigits > 0) {
    plain.push_back('.');
    plain.append(number.Digits, integerDigits, std::string::npos);
  }
  plain.push_back('e');
  plain += std::to_string(number.Exponent);
  Real parsed = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for the type: where the first significant digit sits decides.
    const std::size_t first = number.Digits.find_first_not_of('0');
    // from_chars gives no value on a range error, so the side is worked out here. "1e400" gives 1
    // - 0 + 400 = 401, hence infinity; "0.001e-400" gives 1 - 3 - 400 = -402, hence zero. Digits
    // that are all zero take the lowest long and stay zero.
    const long magnitude = first == std::string::npos
                               ? std::numeric_limits<long>::min()
                               : static_cast<long>(integerDigits) - static_cast<long>(first) + number.Exponent;
    parsed = magnitude > 0 ? std::numeric_limits<Real>::infinity() : Real(0);
    if (number.Negative) parsed = -parsed;
  } else if (error != std::errc() || end != plain.data() + plain.size()) {
    return false;
  }
  value = parsed;
  return true;
}

template <class Int>
bool ParseInteger(std::string_view text, Int& value) {
  Scanned number;
  if (!Scan(text, number)) return false;
  Int parsed = 0;
  if (!ToInteger(number, parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

bool TryParseInvariant(std::string_view text, std::int32_t& value) { return ParseInteger(text, value); }
bool TryParseInvariant(std::string_view text, std::int64_t& value) { return ParseInteger(text, value); }
bool TryParseInvariant(std::string_view text, float& value, NumberStyle style) { return ToReal(text, value, style); }
bool TryParseInvariant(std::string_view text, double& value) { return ToReal(text, value); }

// Only the two words count: "1" and "yes" fail and leave value as it was.
bool TryParseBool(std::string_view text, bool& value) {
  text = TrimSpaces(text);
  if (EqualsIgnoreCase(text, "true")) {
    value = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "false")) {
    value = false;
    return true;
  }
  return false;
}

}  // namespace Quillfern::Helpers::Utils
