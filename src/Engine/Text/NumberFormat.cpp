/*
 * Turns floating-point and integer values into text under a standard format (a letter with an
 * optional precision) or a custom picture such as "#,##0.00". The entry points pass through
 * AppendFloatingPoint or AppendInteger, where ParseNumberFormat tells the two kinds apart. Except
 * for plain, hexadecimal and binary integers and non-finite values, the value becomes a
 * DecimalNumber, which RoundNumber cuts to the wanted length before its digits are laid out.
 * Rounding and scaling change that number in place, so it serves one output. The format is checked
 * before output starts, so a FormatError leaves the string as it was.
 */
#include "Engine/Text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "Engine/Text/FormatError.h"

namespace Engine::Text {
namespace {

// en-US number symbols of the runtime the game was written for.
constexpr std::string_view NaNSymbol = "NaN";
constexpr std::string_view PositiveInfinitySymbol = "\xE2\x88\x9E";   // ∞
constexpr std::string_view NegativeInfinitySymbol = "-\xE2\x88\x9E";  // -∞
constexpr std::string_view PerMilleSymbol = "\xE2\x80\xB0";           // ‰
constexpr char DecimalSeparator = '.';
constexpr char GroupSeparator = ',';
constexpr char CurrencySymbol = '$';
constexpr int GroupSize = 3;
constexpr int DefaultDecimals = 2;           // "F", "N", "C" and "P" without a precision
constexpr int DefaultExponentDecimals = 6;   // "E" without a precision
// Shortest digits switch to scientific notation above these many integer digits.
constexpr int DoubleRoundTripDigits = 17;
constexpr int FloatRoundTripDigits = 9;

// value = 0.Digits × 10^Scale; Digits has no leading or trailing zeros and is empty for zero.
struct DecimalNumber {
  // 1200 is held as "12" with Scale 4, and 0.00125 as "125" with Scale -2.
  std::string Digits;
  int Scale = 0;
  bool Negative = false;
  // Floating-point values keep a negative zero; integers have none.
  bool FloatingPoint = false;
};

// The error carries no position, since only the format of a single value is known here.
[[noreturn]] void ThrowBadSpecifier(std::string_view format, std::string_view typeName) {
  throw FormatError(FormatErrorKind::ValueFormat,
                    "number format \"" + std::string(format) + "\" is not valid for " + std::string(typeName));
}

bool IsFormatDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Trailing zeros can go without touching Scale because the digits hang from the left: "1200" and
// "12" with Scale 4 are the same value. If nothing is left, Scale returns to 0, the form zero must
// have.
void TrimTrailingZeros(DecimalNumber& number) {
  const auto last = number.Digits.find_last_not_of('0');
  number.Digits.resize(last == std::string::npos ? 0 : last + 1);
  if (number.Digits.empty()) number.Scale = 0;
}

// Reads "d.ddde±xx" as written by std::to_chars for a non-negative value.
void ReadScientific(std::string_view text, DecimalNumber& number) {
  const auto e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
  // read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  number.Digits.clear();
  for (char c : mantissa) {
    if (c != '.') number.Digits += c;
  }
  // The text has one digit before its point while Digits has none, hence the extra one: "1.5e+20"
  // becomes "15" with Scale 21.
  number.Scale = exponent + 1;
  TrimTrailingZeros(number);
}

// Reads "ddd.ddd" as written by std::to_chars for a non-negative value.
void ReadFixed(std::string_view text, DecimalNumber& number) {
  const auto dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  number.Digits.clear();
  const auto firstWhole = whole.find_first_not_of('0');
  if (firstWhole != std::string_view::npos) {
    whole.remove_prefix(firstWhole);
    number.Digits.append(whole);
    number.Digits.append(fraction);
    number.Scale = static_cast<int>(whole.size());
  } else {
    const auto firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) {
      number.Scale = 0;
      return;
    }
    number.Digits.append(fraction.substr(firstFraction));
    // Zeros right after the point become a negative Scale: "0.00125" has two of them, giving "125"
    // with Scale -2.
    number.Scale = -static_cast<int>(firstFraction);
  }
  TrimTrailingZeros(number);
}

// Digits of |value|: the shortest round-trip digits, or every digit of the exact binary value.
// Rounding works on the exact digits so that a true midpoint (2.5, 0.125) goes away from
// zero and a value just below one (1.005 is 1.00499999999999989...) goes down.
enum class DigitsMode { Shortest, Exact };

// Every double has a finite decimal expansion with at most this many digits after the point.
constexpr int ExactDecimals = 1074;

// Zero returns early with empty Digits but keeps its sign. Shortest mode converts in the type F
// itself, so the float 0.1f gives "1" and not the longer digits its value has as a double.
template <class F>
DecimalNumber ToDecimal(F value, DigitsMode mode) {
  DecimalNumber number;
  number.FloatingPoint = true;
  number.Negative = std::signbit(value);
  const F magnitude = std::fabs(value);
  if (magnitude == 0) return number;
  // Room for the 309 integer digits of the largest double, the point and ExactDecimals digits.
  std::array<char, 1400> buffer;
  if (mode == DigitsMode::Shortest) {
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    ReadScientific(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())), number);
  } else {
    // A float's binary value is the same in double.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(magnitude),
                                      std::chars_format::fixed, ExactDecimals);
    ReadFixed(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())), number);
  }
  return number;
}

DecimalNumber IntegerToDecimal(std::uint64_t magnitude, bool negative) {
  DecimalNumber number;
  number.Negative = negative;
  if (magnitude == 0) {
    // The caller's sign is dropped for zero, in keeping with integers having no negative zero.
    number.Negative = false;
    return number;
  }
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
  number.Digits.assign(buffer.data(), result.ptr);
  // Scale must be taken before trimming, while the digit count still equals the number of integer
  // places.
  number.Scale = static_cast<int>(number.Digits.size());
  TrimTrailingZeros(number);
  return number;
}

// Keeps `pos` digits, rounding half up (away from zero: the sign is kept apart).
void RoundNumber(DecimalNumber& number, int pos) {
  auto& digits = number.Digits;
  const int size = static_cast<int>(digits.size());
  // `pos` may lie outside the digits. Past the end nothing is cut except trailing zeros; below
  // zero the clamped value differs from `pos`, so nothing rounds up. For example 0.004 to one
  // decimal has Scale -2 and pos -1, and becomes zero.
  int kept = std::clamp(pos, 0, size);
  const bool roundUp = kept == pos && kept < size && digits[static_cast<std::size_t>(kept)] >= '5';
  if (roundUp) {
    while (kept > 0 && digits[static_cast<std::size_t>(kept - 1)] == '9') --kept;
    // Nines that would carry are dropped, since they turn into trailing zeros. If a digit is left
    // it takes the carry; otherwise the number grows by one place: 9.96 to one decimal goes from
    // "996" with Scale 1 to "1" with Scale 2, which is 10.0.
    if (kept > 0) {
      ++digits[static_cast<std::size_t>(kept - 1)];
    } else {
      ++number.Scale;
      digits[0] = '1';
      kept = 1;
    }
  } else {
    while (kept > 0 && digits[static_cast<std::size_t>(kept - 1)] == '0') --kept;
  }
  digits.resize(static_cast<std::size_t>(kept));
  if (kept == 0) {
    // Integers have no negative zero; floating-point values keep theirs.
    if (!number.FloatingPoint) number.Negative = false;
    number.Scale = 0;
  }
}

// `minDigits` pads the exponent with zeros but never cuts it: 5 with three digits and a positive
// sign gives "E+005".
void AppendExponent(std::string& out, int exponent, char exponentChar, int minDigits, bool positiveSign) {
  out += exponentChar;
  if (exponent < 0) {
    out += '-';
  } else if (positiveSign) {
    out += '+';
  }
  std::array<char, 12> buffer;
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<long long>(std::abs(exponent)));
  const auto written = static_cast<int>(result.ptr - buffer.data());
  if (written < minDigits) out.append(static_cast<std::size_t>(minDigits - written), '0');
  out.append(buffer.data(), result.ptr);
}

// Integer part (with group separators when asked), then `decimals` digits after the point.
void AppendFixed(std::string& out, const DecimalNumber& number, int decimals, bool groups) {
  // Expects a number already rounded to `decimals`, because digits beyond the last place are
  // simply not written. Places without a digit are filled with '0', which also restores trimmed
  // zeros.
  const auto& digits = number.Digits;
  const int size = static_cast<int>(digits.size());
  int next = 0;
  if (number.Scale > 0) {
    for (int position = number.Scale; position > 0; --position) {
      out += next < size ? digits[static_cast<std::size_t>(next++)] : '0';
      // `position` counts the integer places from this one to the point, so a comma follows when a
      // multiple of three remains. In 1234567 that is after the 1 (six left) and the 4 (three
      // left).
      if (groups && position > 1 && (position - 1) % GroupSize == 0) out += GroupSeparator;
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += DecimalSeparator;
    int position = number.Scale;
    int remaining = decimals;
    if (position < 0) {
      // A negative Scale means zeros between the point and the first digit, but no more of them
      // than there are decimals to show.
      const int zeros = std::min(-position, remaining);
      out.append(static_cast<std::size_t>(zeros), '0');
      remaining -= zeros;
    }
    for (; remaining > 0; --remaining) out += next < size ? digits[static_cast<std::size_t>(next++)] : '0';
  }
}

// Uses plain notation while Scale lies between -3 and `maxDigits`, else one digit before the point
// and an exponent. So 0.0001 (Scale -3) stays as it is and 0.00001 (Scale -4) becomes "1E-05".
void AppendGeneral(std::string& out, const DecimalNumber& number, int maxDigits, char exponentChar) {
  int position = number.Scale;
  bool scientific = false;
  if (position > maxDigits || position < -3) {
    position = 1;
    scientific = true;
  }
  const auto& digits = number.Digits;
  const int size = static_cast<int>(digits.size());
  int next = 0;
  if (position > 0) {
    for (; position > 0; --position) out += next < size ? digits[static_cast<std::size_t>(next++)] : '0';
  } else {
    out += '0';
  }
  // The point appears only when digits are left or zeros must precede them, so whole numbers and
  // zero end without one.
  if (next < size || position < 0) {
    out += DecimalSeparator;
    for (; position < 0; ++position) out += '0';
    out.append(digits, static_cast<std::size_t>(next));
  }
  if (scientific) AppendExponent(out, number.Scale - 1, exponentChar, 2, true);
}

// Unlike the general form, this fills up to `significantDigits` with zeros and writes at least
// three exponent digits: 1234.5 with three significant digits is "1.23E+003".
void AppendScientific(std::string& out, const DecimalNumber& number, int significantDigits, char exponentChar) {
  const auto& digits = number.Digits;
  const int size = static_cast<int>(digits.size());
  int next = 0;
  out += next < size ? digits[static_cast<std::size_t>(next++)] : '0';
  if (significantDigits != 1) out += DecimalSeparator;
  for (int i = 1; i < significantDigits; ++i) out += next < size ? digits[static_cast<std::size_t>(next++)] : '0';
  // Zero has Scale 0, which would otherwise give an exponent of -1.
  AppendExponent(out, digits.empty() ? 0 : number.Scale - 1, exponentChar, 3, true);
}

// A standard format applied to digits produced for it (see StandardDigits).
void AppendStandard(std::string& out, DecimalNumber& number, char letter, int precision, int generalDigits) {
  switch (ToUpperAscii(letter)) {
    case 'F':
    case 'N':
    case 'C':
    case 'P': {
      // Fixed point: the digits, a sign, the currency before or the percent after; groups but for F.
      const char upper = ToUpperAscii(letter);
      const int decimals = precision < 0 ? DefaultDecimals : precision;
      // Scaling comes before rounding so that the decimals count on the percentage: 0.12345 under
      // "P1" becomes 12.345 and then "12.3%". Zero is skipped because a Scale of 2 without digits
      // would print "00".
      if (upper == 'P' && !number.Digits.empty()) number.Scale += 2;
      RoundNumber(number, number.Scale + decimals);
      if (number.Negative) out += '-';
      if (upper == 'C') out += CurrencySymbol;
      AppendFixed(out, number, decimals, upper != 'F');
      if (upper == 'P') out += '%';
      return;
    }
    case 'E': {
      // The precision counts digits after the point, and the one before it is added here.
      const int significant = (precision < 0 ? DefaultExponentDecimals : precision) + 1;
      RoundNumber(number, significant);
      if (number.Negative) out += '-';
      AppendScientific(out, number, significant, letter == 'e' ? 'e' : 'E');
      return;
    }
    case 'G':
    case 'R': {
      RoundNumber(number, generalDigits);
      if (number.Negative) out += '-';
      AppendGeneral(out, number, generalDigits, (letter == 'g' || letter == 'r') ? 'e' : 'E');
      return;
    }
    // Both callers reject other letters before they get here.
    default:
      return;
  }
}

// ---- Custom pictures ----

// Start of section 0 (positive), 1 (negative) or 2 (zero); 0 when the picture has no such
// section, or when that section is empty.
std::size_t FindSection(std::string_view format, int section) {
  // Section 0 starts at the beginning, so a result of 0 doubles as the fallback for a section that
  // is absent or empty. In "#;(#);zero" section 1 starts at offset 2 and section 2 at offset 6.
  if (section == 0) return 0;
  std::size_t src = 0;
  while (src < format.size()) {
    const char ch = format[src++];
    switch (ch) {
      case '\'':
      case '"':
        // Skips past the closing quote, so a ';' inside quoted text does not end a section. An
        // unclosed quote runs to the end or to a NUL.
        while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size() && format[src] != '\0') ++src;
        break;
      case ';':
        if (--section != 0) break;
        if (src < format.size() && format[src] != '\0' && format[src] != ';') return src;
        return 0;
      case '\0':
        return 0;
      default:
        break;
    }
  }
  return 0;
}

bool IsPerMille(std::string_view format, std::size_t at) { return format.substr(at, PerMilleSymbol.size()) == PerMilleSymbol; }

// What one section asks for, gathered before any output. Placeholders are the '#' and '0'
// characters, numbered from 0 across the point; zeros of an exponent are not among them.
struct PictureLayout {
  int DigitCount = 0;
  // Number of placeholders before the first point. It is -1 while reading, and ReadSection
  // replaces that with DigitCount when there is no point.
  int DecimalPos = -1;
  int FirstDigit = INT_MAX;  // placeholder index of the first '0'
  int LastDigit = 0;         // placeholder index after the last '0'
  bool Scientific = false;
  bool ThousandSeparators = false;
  // Powers of ten to shift the value by: 2 for each percent sign, 3 for each per mille sign, and
  // -3 for each comma that scales.
  int ScaleAdjust = 0;
};

// Must skip quotes, escapes and exponents the same way as the output loop in AppendCustom, or the
// placeholder counts would not fit what is written. "#,##0.00" gives DigitCount 6, DecimalPos 4,
// FirstDigit 3 and LastDigit 6, with grouping.
PictureLayout ReadSection(std::string_view format, std::size_t section) {
  PictureLayout layout;
  int thousandPos = -1;
  int thousandCount = 0;
  std::size_t src = section;
  while (src < format.size()) {
    const char ch = format[src++];
    if (ch == '\0' || ch == ';') break;
    switch (ch) {
      case '#':
        ++layout.DigitCount;
        break;
      case '0':
        if (layout.FirstDigit == INT_MAX) layout.FirstDigit = layout.DigitCount;
        ++layout.DigitCount;
        layout.LastDigit = layout.DigitCount;
        break;
      case '.':
        if (layout.DecimalPos < 0) layout.DecimalPos = layout.DigitCount;
        break;
      case ',':
        // Commas between digits group them; commas right before the point divide by 1000.
        if (layout.DigitCount > 0 && layout.DecimalPos < 0) {
          if (thousandPos >= 0) {
            // A comma with no placeholder since the last one extends the same run. Once a
            // placeholder has come between, the earlier run was grouping, and a new run starts.
            if (thousandPos == layout.DigitCount) {
              ++thousandCount;
              break;
            }
            layout.ThousandSeparators = true;
          }
          thousandPos = layout.DigitCount;
          thousandCount = 1;
        }
        break;
      case '%':
        layout.ScaleAdjust += 2;
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src] != '\0' && format[src++] != ch) {
        }
        break;
      case '\\':
        if (src < format.size() && format[src] != '\0') ++src;
        break;
      case 'E':
      case 'e':
        // An E is an exponent only when a zero follows it, directly or after a sign. The zeros are
        // consumed here so that they do not count as placeholders.
        if ((src < format.size() && format[src] == '0') ||
            (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
          while (++src < format.size() && format[src] == '0') {
          }
          layout.Scientific = true;
        }
        break;
      default:
        // The sign takes several bytes in UTF-8; `src` already stands after the first, so the rest
        // are skipped.
        if (IsPerMille(format, src - 1)) {
          layout.ScaleAdjust += 3;
          src += PerMilleSymbol.size() - 1;
        }
        break;
    }
  }
  if (layout.DecimalPos < 0) layout.DecimalPos = layout.DigitCount;
  if (thousandPos >= 0) {
    // The last run of commas touches the point or the end of the digits, so it scales: "0,," has
    // two commas and a ScaleAdjust of -6, which shows 1234567 as "1".
    if (thousandPos == layout.DecimalPos) {
      layout.ScaleAdjust -= thousandCount * 3;
    } else {
      layout.ThousandSeparators = true;
    }
  }
  return layout;
}

// Works in two passes: the loop picks the section and rounds the number for it, then the picture
// is walked again and its placeholders are filled from the digits.
void AppendCustom(std::string& result, DecimalNumber& number, std::string_view format) {
  std::size_t section = FindSection(format, number.Digits.empty() ? 2 : (number.Negative ? 1 : 0));
  PictureLayout layout;
  while (true) {
    layout = ReadSection(format, section);
    if (!number.Digits.empty()) {
      number.Scale += layout.ScaleAdjust;
      // A scientific picture fills all its placeholders from the first digit on, so their count is
      // the number of digits to keep. Otherwise the integer places and the placeholders after the
      // point are kept.
      const int pos = layout.Scientific ? layout.DigitCount : number.Scale + layout.DigitCount - layout.DecimalPos;
      RoundNumber(number, pos);
      if (number.Digits.empty()) {
        // Rounded to zero: the zero section shows it, when there is one.
        const std::size_t zeroSection = FindSection(format, 2);
        // The second pass finds empty Digits and takes the other branch, so it cannot come back
        // here. Without a third section the first one serves: -0.3 under "0;(0)" ends as "-0".
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!number.FloatingPoint) number.Negative = false;
      number.Scale = 0;
    }
    break;
  }

  // Counts the integer places that must show even without a digit, from the first '0' to the
  // point: 1 for "#,##0" and 3 for "000".
  const int firstDigit = layout.FirstDigit < layout.DecimalPos ? layout.DecimalPos - layout.FirstDigit : 0;
  // Zero or negative: the lowest place, below the point, that must be filled. It is -2 for
  // "0.00#".
  const int lastDigit = layout.LastDigit > layout.DecimalPos ? layout.DecimalPos - layout.LastDigit : 0;
  int digPos = 0;
  int adjust = 0;
  if (layout.Scientific) {
    digPos = layout.DecimalPos;
  } else {
    // `digPos` is the place about to be written: positive before the point, 0 for the first
    // decimal. `adjust` compares the number with the placeholders: above zero there are more
    // integer digits than placeholders, below zero that many placeholders come before the first
    // digit.
    digPos = std::max(number.Scale, layout.DecimalPos);
    adjust = number.Scale - layout.DecimalPos;
  }

  // Positions (counted from the decimal point) after which a group separator goes.
  std::vector<int> separators;
  if (layout.ThousandSeparators) {
    // With a negative `adjust` this is the number's own Scale, so blank '#' places earn no
    // separator. Forced zeros do count: 5 under "0,000" gives "0,005".
    const int totalDigits = digPos + std::min(adjust, 0);
    const int digitsShown = std::max(firstDigit, totalDigits);
    // The largest position ends up at the back, where the highest places, written first, look for
    // it. The strict comparison keeps a comma from leading a three-digit number.
    for (int at = GroupSize; at < digitsShown; at += GroupSize) separators.push_back(at);
  }
  // Built apart from `result` so that a late minus sign can go in front of this number's text
  // alone.
  std::string out;
  auto appendSeparator = [&]() {
    // Must run after a digit is written and before `digPos` is lowered. For 1234567 the first
    // digit is at place 7, matching the separator at 6.
    if (layout.ThousandSeparators && digPos > 1 && !separators.empty() && digPos == separators.back() + 1) {
      out += GroupSeparator;
      separators.pop_back();
    }
  };

  // Only the first section gets an automatic minus; a negative section writes its own marks, such
  // as parentheses.
  const bool signedSection = number.Negative && section == 0;
  if (signedSection && number.Scale != 0) out += '-';

  const auto& digits = number.Digits;
  std::size_t next = 0;
  auto nextDigit = [&]() -> char { return next < digits.size() ? digits[next] : '\0'; };
  bool decimalWritten = false;
  bool scientific = layout.Scientific;
  std::size_t src = section;
  while (src < format.size()) {
    const char ch = format[src++];
    if (ch == '\0' || ch == ';') break;
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // More integer digits than placeholders: all of them go before the first placeholder.
      while (adjust > 0) {
        const char digit = nextDigit();
        // Trailing zeros were trimmed from the digits, so an integer place without one is a real
        // zero.
        out += digit != '\0' ? digits[next++] : '0';
        appendSeparator();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char shown = '\0';
        // This placeholder lies before the number's first digit and shows '0' only from the first
        // '0' of the picture on. It also makes the zeros after the point: 0.05 under "0.00" starts
        // with `adjust` at -2 and uses it up on the first two zeros.
        if (adjust < 0) {
          ++adjust;
          shown = digPos <= firstDigit ? '0' : '\0';
        } else if (nextDigit() != '\0') {
          shown = digits[next++];
        } else {
          // The digits have run out, so zeros go on only down to the last '0' of the picture: 1.5
          // under "0.00#" becomes "1.50".
          shown = digPos > lastDigit ? '0' : '\0';
        }
        if (shown != '\0') {
          out += shown;
          appendSeparator();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // a repeated point is not echoed
        // The point is written when decimals are forced or digits remain for the placeholders
        // after it, so 5 under "0.##" is just "5".
        if (lastDigit < 0 || (layout.DecimalPos < layout.DigitCount && nextDigit() != '\0')) {
          out += DecimalSeparator;
          decimalWritten = true;
        }
        break;
      case '%':
        out += '%';
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < format.size() && format[src] != '\0' && format[src] != ch) out += format[src++];
        if (src < format.size() && format[src] != '\0') ++src;
        break;
      case '\\':
        if (src < format.size() && format[src] != '\0') out += format[src++];
        break;
      case 'E':
      case 'e': {
        bool positiveSign = false;
        int zeros = 0;
        if (scientific) {
          // A zero right after the E already counts towards the width, while a sign does not. With
          // '-' in the picture only negative exponents show a sign.
          if (src < format.size() && format[src] == '0') {
            ++zeros;
          } else if (src + 1 < format.size() && format[src] == '+' && format[src + 1] == '0') {
            positiveSign = true;
          } else if (src + 1 < format.size() && format[src] == '-' && format[src + 1] == '0') {
          } else {
            out += ch;
            break;
          }
          while (++src < format.size() && format[src] == '0') ++zeros;
          zeros = std::min(zeros, 10);
          // The integer placeholders hold DecimalPos digits, so the exponent covers the rest:
          // 1234.5 under "0.00E+00" has Scale 4 and DecimalPos 1, giving "1.23E+03".
          const int exponent = digits.empty() ? 0 : number.Scale - layout.DecimalPos;
          AppendExponent(out, exponent, ch, zeros, positiveSign);
          // The exponent is written once; a later E in the section is echoed as text.
          scientific = false;
        } else {
          // The sign and zeros after a literal E are copied along with it, since ReadSection does
          // not count zeros there as placeholders.
          out += ch;
          if (src < format.size()) {
            if (format[src] == '+' || format[src] == '-') out += format[src++];
            while (src < format.size() && format[src] == '0') out += format[src++];
          }
        }
        break;
      }
      default:
        out += ch;
        break;
    }
  }
  // With Scale 0 the minus waits until the text is known, so a picture that shows nothing does not
  // leave a lone '-'.
  if (signedSection && number.Scale == 0 && !out.empty()) out.insert(out.begin(), '-');
  result += out;
}

// ---- Entry points ----

template <class F>
void AppendFloatingPoint(std::string& out, F value, std::string_view format, std::string_view typeName,
                         int roundTripDigits) {
  // Non-finite values return before the format is parsed, so even a format that is wrong for the
  // type yields their symbol.
  if (!std::isfinite(value)) {
    if (std::isnan(value)) {
      out += NaNSymbol;
    } else {
      out += value < 0 ? NegativeInfinitySymbol : PositiveInfinitySymbol;
    }
    return;
  }
  const NumberFormatParts parts = ParseNumberFormat(format);
  if (parts.IsCustom()) {
    // Pictures round the exact digits, as the fixed formats do: 2.675 is stored slightly below
    // that value and shows as 2.67 under "0.00".
    DecimalNumber number = ToDecimal(value, DigitsMode::Exact);
    AppendCustom(out, number, format);
    return;
  }
  const char upper = ToUpperAscii(parts.Letter);
  DecimalNumber number;
  int generalDigits = 0;
  switch (upper) {
    case 'R':
    case 'G':
      // "G", "G0" and "R" ask for the shortest digits; "R" ignores its precision. A positive
      // precision on "G" rounds the exact digits instead.
      if (upper == 'R' || parts.Precision <= 0) {
        number = ToDecimal(value, DigitsMode::Shortest);
        // The limit is at least the digit count, so the rounding in AppendStandard cuts nothing;
        // it then serves only to choose between plain and scientific notation.
        generalDigits = std::max(static_cast<int>(number.Digits.size()), roundTripDigits);
      } else {
        number = ToDecimal(value, DigitsMode::Exact);
        generalDigits = parts.Precision;
      }
      break;
    case 'E':
      number = ToDecimal(value, DigitsMode::Exact);
      break;
    case 'F':
    case 'N':
    case 'C':
      number = ToDecimal(value, DigitsMode::Exact);
      break;
    case 'P':
      number = ToDecimal(value, DigitsMode::Exact);
      break;
    default:
      ThrowBadSpecifier(format, typeName);
  }
  AppendStandard(out, number, parts.Letter, parts.Precision, generalDigits);
}

// A `minDigits` of -1, meaning no precision was given, adds nothing. A minus sign is written
// before this call and is not counted: -5 under "D3" is "-005".
void AppendZeroPadded(std::string& out, std::string_view digits, int minDigits) {
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out.append(digits);
}

// `magnitude` and `negative` serve the decimal forms, while `bits` is the two's complement pattern
// for hexadecimal and binary.
void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, std::uint64_t bits, int byteWidth,
                   std::string_view format) {
  // The longest text is 64 binary digits.
  std::array<char, 72> buffer;
  if (format.empty()) {
    if (negative) out += '-';
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    out.append(buffer.data(), result.ptr);
    return;
  }
  const NumberFormatParts parts = ParseNumberFormat(format);
  if (parts.IsCustom()) {
    DecimalNumber number = IntegerToDecimal(magnitude, negative);
    AppendCustom(out, number, format);
    return;
  }
  const char upper = ToUpperAscii(parts.Letter);
  if (upper == 'D' || (upper == 'G' && parts.Precision < 1)) {
    if (negative) out += '-';
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    AppendZeroPadded(out, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                     parts.Precision);
    return;
  }
  if (upper == 'X' || upper == 'B') {
    // A negative value arrives sign-extended to 64 bits, so it is cut to its own width: -1 in one
    // byte gives "FF" under "X". Eight bytes need their own case because shifting by 64 is
    // undefined.
    const std::uint64_t mask = byteWidth >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (byteWidth * 8)) - 1;
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits & mask, upper == 'X' ? 16 : 2);
    // std::to_chars writes lowercase digits, which already suits "x".
    if (parts.Letter == 'X') {
      std::transform(buffer.data(), result.ptr, buffer.data(), ToUpperAscii);
    }
    AppendZeroPadded(out, std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                     parts.Precision);
    return;
  }
  switch (upper) {
    case 'C':
    case 'F':
    case 'N':
    case 'P':
    case 'E':
    case 'G':
      break;
    default:
      ThrowBadSpecifier(format, "an integer");
  }
  DecimalNumber number = IntegerToDecimal(magnitude, negative);
  // The last argument matters only to "G", which gets here with a precision of at least 1: 1234
  // under "G2" becomes "1.2E+03".
  AppendStandard(out, number, parts.Letter, parts.Precision, parts.Precision);
}

}  // namespace

NumberFormatParts ParseNumberFormat(std::string_view format) {
  NumberFormatParts parts;
  // A leading NUL counts as an empty format, and both return the default parts.
  if (format.empty() || format[0] == '\0') return parts;
  if (IsAsciiLetter(format[0])) {
    // A letter followed by nothing but digits (a NUL ends the format) is a standard format.
    std::size_t i = 1;
    int precision = 0;
    bool tooLarge = false;
    while (i < format.size() && IsFormatDigit(format[i])) {
      // Accumulation stops once the limit is passed, so a long run of digits cannot overflow the
      // int. Reading goes on because a later character may still make this a picture, where the
      // digits are no error.
      if (!tooLarge) precision = precision * 10 + (format[i] - '0');
      tooLarge = tooLarge || precision > MaxNumberPrecision;
      ++i;
    }
    if (i == format.size() || format[i] == '\0') {
      if (tooLarge) {
        throw FormatError(FormatErrorKind::ValueFormat, "the precision of number format \"" + std::string(format) +
                                                             "\" is above " + std::to_string(MaxNumberPrecision));
      }
      parts.Letter = format[0];
      // -1 tells a missing precision from an explicit 0, so "F" gets the default decimals and "F0"
      // none.
      parts.Precision = i == 1 ? -1 : precision;
      return parts;
    }
  }
  parts.Letter = '\0';
  parts.Precision = -1;
  return parts;
}

void AppendNumber(std::string& out, double value, std::string_view format) {
  AppendFloatingPoint(out, value, format, "a double", DoubleRoundTripDigits);
}

void AppendNumber(std::string& out, float value, std::string_view format) {
  AppendFloatingPoint(out, value, format, "a float", FloatRoundTripDigits);
}

void AppendSignedInteger(std::string& out, std::int64_t value, int byteWidth, std::string_view format) {
  const bool negative = value < 0;
  const std::uint64_t bits = static_cast<std::uint64_t>(value);
  // Negation is done on the unsigned pattern because the lowest std::int64_t has no positive
  // counterpart; its magnitude comes out as 9223372036854775808.
  const std::uint64_t magnitude = negative ? ~bits + 1 : bits;
  AppendInteger(out, magnitude, negative, bits, byteWidth, format);
}

void AppendUnsignedInteger(std::string& out, std::uint64_t value, int byteWidth, std::string_view format) {
  AppendInteger(out, value, false, value, byteWidth, format);
}

}  // namespace Engine::Text
