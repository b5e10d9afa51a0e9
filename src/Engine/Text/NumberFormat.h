#pragma once
// Numbers exactly as the game's texts show them. The rules are those of the runtime the game
// was written for, with en-US symbols ("." decimal point, "," groups of three, "NaN", "∞").
//
// - No format (or "G", "R"): the shortest digits that read back as the same value; scientific
//   notation ("1E+17", "1E-05") from exponent 17 on for double, 9 for float, and below -4.
// - Standard formats, a letter and an optional precision: "F2", "N0", "E3", "P0", "C", "G5",
//   and for integers also "D3", "X2"/"x2", "B8".
//   Percent and currency use the en-US patterns: 0.5 "P0" gives 50%, -5 "C" gives -$5.00.
// - Anything else is a custom picture: "0", "00", "0.##", "#,##0", "0%", "0.0E+00",
//   "+#;-#;0" (positive;negative;zero sections).
// - Every rounding works on the exact binary value: to the nearest, a true midpoint away from
//   zero (2.5 "F0" and "0" give 3, 0.125 "F2" gives 0.13, 12355 "E2" gives 1.24E+004), a value
//   just below one down (1.005 is 1.00499999999999989..., so "F2" gives 1.00). fmt and printf
//   round midpoints to even, which is why the digits are rounded here.
// - Negative zero keeps its sign where the runtime keeps it: -0.0 gives "-0", and so does
//   -0.4 with "F0" or "0"; a zero section ("+#;-#;0") shows "0".

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Text {

// Integral types shown as numbers; bool and the character types are not numbers here.
template <class T>
concept FormattableInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// Precisions above this are refused: a table must not make us build a megabyte of zeros.
inline constexpr int MaxNumberPrecision = 999;

struct NumberFormatParts {
  // The standard format letter as written ('F', 'x' ...), or '\0' for a custom picture.
  char Letter = 'G';
  // The digits after the letter, -1 when there are none.
  int Precision = -1;

  bool IsCustom() const { return Letter == '\0'; }
};

// Splits a format into letter and precision; an empty format is "G". Throws FormatError
// (ValueFormat) for a precision above MaxNumberPrecision. Whether the letter suits a
// value's type is decided when formatting.
NumberFormatParts ParseNumberFormat(std::string_view format);

// Each Append throws FormatError (ValueFormat) for a standard letter the type does not know.
void AppendNumber(std::string& out, double value, std::string_view format = {});
void AppendNumber(std::string& out, float value, std::string_view format = {});
// byteWidth is the size of the original type: "X" shows a negative value's two's complement
// in that many bytes ((-1) of a 16-bit integer is ffff).
void AppendSignedInteger(std::string& out, std::int64_t value, int byteWidth, std::string_view format = {});
void AppendUnsignedInteger(std::string& out, std::uint64_t value, int byteWidth, std::string_view format = {});

template <FormattableInteger T>
void AppendNumber(std::string& out, T value, std::string_view format = {}) {
  if constexpr (std::is_signed_v<T>) {
    AppendSignedInteger(out, static_cast<std::int64_t>(value), static_cast<int>(sizeof(T)), format);
  } else {
    AppendUnsignedInteger(out, static_cast<std::uint64_t>(value), static_cast<int>(sizeof(T)), format);
  }
}

}  // namespace Engine::Text
