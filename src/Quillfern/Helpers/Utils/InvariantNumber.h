#pragma once
// How a table cell reads as a number, the same on every device whatever its language:
//
//   - white space (tab, line breaks, space) may surround the number;
//   - a sign may lead ("-5") or trail ("5-"), or parentheses mark a negative number ("(5)");
//   - '.' is the decimal point; ',' separates digit groups and is ignored ("1,000" is 1000,
//     "1,5" is 15), but only after a digit and before the point;
//   - an exponent "e" or "E" with an optional sign follows the digits ("2.5e3");
//   - an integer read takes a fractional part only when it is all zeros ("12.0" is 12,
//     "12.5" fails, "1.5e1" is 15) and fails outside its type's range;
//   - a real read also takes "NaN", "Infinity" and "-Infinity" in any letter case; a number
//     too large for the type reads as an infinity, one too small as zero;
//   - anything else fails, and the value is left as it was.
//
// NumberStyle::Float is the narrower form of a plain float read (the amounts of price cells):
// a sign may only lead and parentheses are not a sign.
//
// A bool reads "true" or "false" in any letter case, surrounded by white space or not.

#include <cstdint>
#include <string_view>

namespace Quillfern::Helpers::Utils {

enum class NumberStyle { Any, Float };

bool TryParseInvariant(std::string_view text, std::int32_t& value);
bool TryParseInvariant(std::string_view text, std::int64_t& value);
bool TryParseInvariant(std::string_view text, float& value, NumberStyle style = NumberStyle::Any);
bool TryParseInvariant(std::string_view text, double& value);
bool TryParseBool(std::string_view text, bool& value);

}  // namespace Quillfern::Helpers::Utils
