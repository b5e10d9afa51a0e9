/*
 * Pins down the exact text that ToText gives for floating-point numbers, integers, booleans,
 * characters and strings, and how a format is split into a letter and a precision. The
 * floating-point checks are plain data: a row holds a value, a format and the wanted text, and one
 * loop per table sends its rows through ToText. Integer rows work differently, as their text is
 * already made while the table is being built. Formats that a type cannot take must throw
 * FormatError with the format quoted in the message. The tests share nothing but constants, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Text/FormatError.h"
#include "Engine/Text/NumberFormat.h"
#include "Engine/Text/ToText.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace NumberFormatTests {

using Engine::Text::FormatError;
using Engine::Text::FormatErrorKind;
using Engine::Text::ToText;

// Expected as the infinity sign whatever the format: even the picture "0.00" puts out no digits
// for it.
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The two views point into string literals, which live as long as the program. A row filled from a
// temporary std::string would be left dangling.
struct DoubleCase {
  // The literal is already rounded to the nearest double before ToText sees it, so 2.675 is stored
  // slightly low and "F2" gives 2.67.
  double Value;
  std::string_view Format;
  // Compared byte for byte, so signs outside ASCII are written as their UTF-8 bytes.
  std::string_view Expected;
};

// Expected texts follow the runtime the game was written for (en-US symbols). Notes on the
// less obvious rows:
// - Shortest digits switch to scientific notation from exponent 17 (the round-trip digit
//   count of a double), so 1E+15 and 1E+16 print in full; below 1E-04 they switch too.
// - Standard and custom formats alike round the exact binary value to nearest, a true
//   midpoint away from zero (2.5 "F0" -> 3, 0.125 "F2" -> 0.13, -2.5 "0" -> -3), and a value
//   just below a midpoint goes down (1.005 is 1.00499999999999989..., so "F2" and "0.00"
//   both give 1.00).
const std::vector<DoubleCase> DoubleCases = {
    // General format: ToString(), "{0}", "G", "R".
    {0.0, "", "0"},
    {-0.0, "", "-0"},
    {12.0, "", "12"},
    {2.5, "", "2.5"},
    {1234.6, "", "1234.6"},
    {0.1, "", "0.1"},
    {0.1 + 0.2, "", "0.30000000000000004"},
    {1.0 / 3.0, "", "0.3333333333333333"},
    {-60.0, "", "-60"},
    {123456789012345.0, "", "123456789012345"},
    {1e15, "", "1000000000000000"},
    {1e16, "", "10000000000000000"},
    {12345678901234567.0, "", "12345678901234568"},
    {1e17, "", "1E+17"},
    {123456789012345680.0, "", "1.2345678901234568E+17"},
    {1e20, "", "1E+20"},
    {1.23e22, "", "1.23E+22"},
    {1e100, "", "1E+100"},
    {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
    {0.0001, "", "0.0001"},
    {0.00012345, "", "0.00012345"},
    {1e-5, "", "1E-05"},
    {-1.5e-7, "", "-1.5E-07"},
    {5e-324, "", "5E-324"},
    {NaN, "", "NaN"},
    {Infinity, "", "\xE2\x88\x9E"},
    {-Infinity, "", "-\xE2\x88\x9E"},
    {NaN, "F2", "NaN"},
    {-Infinity, "0.00", "-\xE2\x88\x9E"},
    {2.5, "G", "2.5"},
    {2.5, "G0", "2.5"},
    {1e20, "r", "1e+20"},
    {0.1, "R", "0.1"},
    {1234.5, "G4", "1235"},
    {1235.5, "G4", "1236"},
    {123456.0, "G3", "1.23E+05"},
    {0.0001234, "G2", "0.00012"},
    {0.00001234, "g2", "1.2e-05"},
    {-0.0, "G5", "-0"},

    // Fixed point.
    {12.0, "F2", "12.00"},
    {1.5, "F", "1.50"},
    {1.1, "F2", "1.10"},
    {1234.5678, "F2", "1234.57"},
    {-1234.5678, "F2", "-1234.57"},
    {0.5, "F0", "1"},
    {1.5, "F0", "2"},
    {2.5, "F0", "3"},
    {3.5, "F0", "4"},
    {-2.5, "F0", "-3"},
    {2.6, "F0", "3"},
    {0.125, "F2", "0.13"},
    {0.375, "F2", "0.38"},
    {1.25, "F1", "1.3"},
    {1.005, "F2", "1.00"},
    {2.675, "F2", "2.67"},
    {0.015, "F2", "0.01"},
    {0.025, "F2", "0.03"},
    {0.0046, "F2", "0.00"},
    {0.996, "F2", "1.00"},
    {9.5, "f0", "10"},
    {0.0, "F2", "0.00"},
    {-0.0, "F2", "-0.00"},
    {-0.4, "F0", "-0"},
    {-0.001, "F2", "-0.00"},
    {1e-10, "F3", "0.000"},
    {1e20, "F0", "100000000000000000000"},
    {0.1, "F20", "0.10000000000000000555"},

    // Number (groups of three).
    {1234567.891, "N2", "1,234,567.89"},
    {1234.5, "N0", "1,235"},
    {-1234.5, "N0", "-1,235"},
    {999.5, "N0", "1,000"},
    {123.0, "N", "123.00"},
    {0.0, "N0", "0"},
    {-0.2, "N0", "-0"},

    // Scientific, percent, currency.
    {1234.5678, "E2", "1.23E+003"},
    {0.0, "E", "0.000000E+000"},
    {-0.00012, "e3", "-1.200e-004"},
    {1.5, "E0", "2E+000"},
    {2.5, "E0", "3E+000"},
    {1e100, "E1", "1.0E+100"},
    {0.5, "P0", "50%"},
    {0.125, "P0", "13%"},
    {0.135, "P0", "14%"},
    {0.125, "P1", "12.5%"},
    {0.1234, "P", "12.34%"},
    {-0.5, "P0", "-50%"},
    {12345.6, "P0", "1,234,560%"},
    {1234.5, "C", "$1,234.50"},
    {-5.0, "C0", "-$5"},

    // Custom pictures.
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.5, "0", "1"},
    {1.5, "0", "2"},
    {0.4, "0", "0"},
    {-0.4, "0", "-0"},
    {-0.0, "0", "-0"},
    {5.0, "00", "05"},
    {1234.5, "00", "1235"},
    {0.125, "0.00", "0.13"},
    {1.005, "0.00", "1.00"},
    {2.675, "0.00", "2.67"},
    {0.125 - 1.3877787807814457e-17, "0.00", "0.12"},
    {3.14159, "0.##", "3.14"},
    {3.1, "0.##", "3.1"},
    {3.0, "0.##", "3"},
    {0.5, "#", "1"},
    {0.4, "#", ""},
    {0.0, "#.##", ""},
    {1234567.0, "#,##0.00", "1,234,567.00"},
    {0.0, "#,##0.00", "0.00"},
    {-1234567.0, "#,##0", "-1,234,567"},
    {1234567.0, "#,##0,,", "1"},
    {1234.5, "0,.0", "1.2"},
    {0.1234, "0.00%", "12.34%"},
    {0.0125, "0\xE2\x80\xB0", "13\xE2\x80\xB0"},
    {12345.0, "0.0E+00", "1.2E+04"},
    {0.00012345, "0.00e0", "1.23e-4"},
    {12345.0, "0.0E", "12345.0E"},
    {5.0, "0' pts'", "5 pts"},
    {5.0, "\\#0", "#5"},
    {5.0, "abc", "abc"},
    {-5.0, "abc", "-abc"},
    {12.0, "0.0;(0.0)", "12.0"},
    {-12.0, "0.0;(0.0)", "(12.0)"},
    {0.0, "0.0;(0.0);zero", "zero"},
    {-0.04, "0.0;(0.0);zero", "zero"},
    {-3.0, "0;;zero", "-3"},

    // Hit-point change numbers: plus for gains, minus for losses, "0" for zero.
    {5.0, "+#;-#;0", "+5"},
    {-12.0, "+#;-#;0", "-12"},
    {0.0, "+#;-#;0", "0"},
    {-0.0, "+#;-#;0", "0"},
    {0.4, "+#;-#;0", "0"},
    {-0.4, "+#;-#;0", "0"},
    {2.5, "+#;-#;0", "+3"},
    {-2.5, "+#;-#;0", "-3"},
    {1234.0, "+#;-#;0", "+1234"},
    {0.0, "+#;-#", "+"},
};

// The sections of a custom picture are chosen again after rounding: -0.4 with "+#;-#;0" rounds to
// zero and takes the third section, giving "0". With two sections zero uses the first, so "+#;-#"
// gives a bare "+". An empty second section falls back to the first with a minus sign, as in
// "0;;zero" for -3.
TEST(NumberFormat, DoubleCasesMatchTheTable) {
  for (const auto& row : DoubleCases) {
    SCOPED_TRACE(testing::Message() << "value " << row.Value << " format \"" << row.Format << "\"");
    // Scaling comes before rounding. 0.125 with "P0" becomes 12.5 and then 13%, and 1234.5 with
    // "0,.0" is divided by 1000 for the comma before the point, giving 1.2345 and then 1.2.
    EXPECT_EQ(ToText(row.Value, row.Format), row.Expected);
  }
}

// Kept apart from DoubleCase because widening a float changes its shortest digits: 0.1F held as a
// double would print as 0.10000000149011612 instead of 0.1.
struct FloatCase {
  float Value;
  std::string_view Format;
  std::string_view Expected;
};

// A float uses its own shortest digits (switching to scientific from exponent 9) and its
// custom pictures start from 7 significant digits.
const std::vector<FloatCase> FloatCases = {
    {0.1F, "", "0.1"},
    {1.1F, "", "1.1"},
    {0.3F, "", "0.3"},
    {2.5F, "", "2.5"},
    {1.0F / 3.0F, "", "0.33333334"},
    {-0.0F, "", "-0"},
    {16777216.0F, "", "16777216"},
    {123456789.0F, "", "123456790"},
    {1e9F, "", "1E+09"},
    {1e-5F, "", "1E-05"},
    {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
    {std::numeric_limits<float>::infinity(), "", "\xE2\x88\x9E"},
    {1.1F, "F2", "1.10"},
    {2.675F, "F2", "2.67"},
    {0.125F, "F2", "0.13"},
    {1.1F, "F10", "1.1000000238"},
    {2.5F, "0", "3"},
    {16777216.0F, "0", "16777216"},
    {0.1F, "0.0000000000", "0.1000000015"},
    {37.5F, "0", "38"},
    {-37.5F, "0", "-38"},
};

// The 7 digits of a custom picture are a starting point and not a limit: "0" still prints 16777216
// in full, and ten decimals of 0.1F show its binary error as 0.1000000015.
TEST(NumberFormat, FloatCasesMatchTheTable) {
  for (const auto& row : FloatCases) {
    SCOPED_TRACE(testing::Message() << "value " << row.Value << " format \"" << row.Format << "\"");
    // The float nearest to 123456789 is 123456792. Its shortest digits are 12345679, and a zero
    // fills the last place, hence "123456790".
    EXPECT_EQ(ToText(row.Value, row.Format), row.Expected);
  }
}

// Holds finished text instead of a number, since one value field would force one integer type on
// all rows, and the width matters: -1 in hex is ffffffff as an int but FFFF as a 16-bit value.
struct IntegerCase {
  std::string Actual;
  std::string_view Expected;
};

// Precision counts digits and leaves out the sign, so -7 with "d3" is -007. It is a minimum, so
// 1234 with "D2" keeps all four digits.
TEST(NumberFormat, IntegerCasesMatchTheTable) {
  // Built inside the test so that an exception from a ToText call fails this test. At namespace
  // scope it would end the program before any test ran.
  const std::vector<IntegerCase> cases = {
      {ToText(0), "0"},
      {ToText(-42), "-42"},
      {ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {ToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {ToText(std::uint8_t{200}), "200"},
      {ToText(std::int8_t{-100}), "-100"},
      {ToText(5, "00"), "05"},
      {ToText(123, "00"), "123"},
      {ToText(0, "00"), "00"},
      {ToText(-5, "00"), "-05"},
      {ToText(7, "D3"), "007"},
      {ToText(-7, "d3"), "-007"},
      {ToText(1234, "D2"), "1234"},
      {ToText(0, "D"), "0"},
      {ToText(0, "G0"), "0"},
      {ToText(std::uint8_t{0x0A}, "x2"), "0a"},
      {ToText(std::uint8_t{0x5D}, "x2"), "5d"},
      {ToText(255, "x2"), "ff"},
      {ToText(255, "X2"), "FF"},
      {ToText(255, "x4"), "00ff"},
      {ToText(10, "X"), "A"},
      {ToText(4096, "x2"), "1000"},
      {ToText(-1, "x"), "ffffffff"},
      {ToText(std::int16_t{-1}, "X"), "FFFF"},
      {ToText(std::int8_t{-2}, "x2"), "fe"},
      {ToText(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF"},
      {ToText(5, "B8"), "00000101"},
      {ToText(1234, "N0"), "1,234"},
      {ToText(-1234567, "N"), "-1,234,567.00"},
      {ToText(5, "F2"), "5.00"},
      {ToText(5, "F"), "5.00"},
      {ToText(3, "P0"), "300%"},
      {ToText(12345, "E2"), "1.23E+004"},
      {ToText(12355, "E2"), "1.24E+004"},
      {ToText(123456, "G3"), "1.23E+05"},
      {ToText(125, "G2"), "1.3E+02"},
      {ToText(123, "G5"), "123"},
      {ToText(1234567, "#,##0"), "1,234,567"},
      {ToText(5, "+#;-#;0"), "+5"},
      {ToText(-12, "+#;-#;0"), "-12"},
      {ToText(0, "+#;-#;0"), "0"},
      {ToText(0, "#"), ""},
      {ToText(0, "0.00"), "0.00"},
      {ToText(1234, "0.0"), "1234.0"},
      {ToText(1500, "0,.0"), "1.5"},
  };
  // Integers are rounded at exact decimal midpoints too: 125 with "G2" is 1.25E+02 and goes away
  // from zero to 1.3E+02, while 12345 with "E2" lies below the midpoint and stays at 1.23E+004.
  for (const auto& row : cases) EXPECT_EQ(row.Actual, row.Expected);
}

// These types convert to integers implicitly, so without handling of their own true could come out
// as 1 and 'x' as its character code.
TEST(NumberFormat, BooleansAndCharactersHaveTheirOwnTexts) {
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText('x'), "x");
  // A string literal is a string, never a pointer turned into a boolean.
  EXPECT_EQ(ToText("coin"), "coin");
  // A null C string gives empty text. The cast supplies the pointer type, which a bare nullptr
  // lacks.
  EXPECT_EQ(ToText(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(ToText(std::string("wood")), "wood");
}

// A lone letter, or a letter followed by digits, is read as a standard format, so "Z" is an error,
// whereas "abc" is a picture of literal characters.
TEST(NumberFormat, StandardLetterUnknownToTheTypeIsAnError) {
  struct Bad {
    std::string_view Name;
    std::string_view Format;
    // Picks the type of the value to format, because the format alone does not decide the outcome:
    // "R" works for a double and throws for an integer.
    bool Integer;
  };
  // The last precision has twenty digits, more than a 64-bit integer can hold, so it must be
  // refused and not wrap round to some small number.
  const std::vector<Bad> cases = {
      {"hex of a double", "X2", false}, {"decimal of a double", "D2", false}, {"unknown letter", "Z", false},
      {"round-trip of an integer", "R", true}, {"unknown letter for an integer", "Q3", true},
      {"precision above the limit", "F1000", false}, {"huge precision", "D99999999999999999999", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    // Caught by hand because EXPECT_THROW would check the type alone, and the kind and message
    // matter here as well. An exception of another type escapes and fails the test.
    try {
      if (row.Integer) {
        (void)ToText(12, row.Format);
      } else {
        (void)ToText(1.5, row.Format);
      }
      // Reached when nothing was thrown. It records the failure and lets the remaining rows run.
      ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.Kind(), FormatErrorKind::ValueFormat);
      // The message has to contain the format as it was given, so that the faulty text can be
      // found from the error.
      EXPECT_NE(std::string(error.what()).find(std::string(row.Format)), std::string::npos) << error.what();
    }
  }
  // 999 is still accepted, while "F1000" above is refused. The length is 999 decimals plus the
  // leading "0" and the point, 1001 in all.
  EXPECT_EQ(ToText(0.5, "F999").size(), 1001U);
}

TEST(NumberFormat, ParsesLetterAndPrecision) {
  using Engine::Text::ParseNumberFormat;
  // Empty text means the general format, not a picture without characters.
  EXPECT_EQ(ParseNumberFormat("").Letter, 'G');
  EXPECT_EQ(ParseNumberFormat("F2").Letter, 'F');
  EXPECT_EQ(ParseNumberFormat("F2").Precision, 2);
  // -1 marks a precision that was not given. It must differ from 0, since "F" prints two decimals
  // and "F0" none.
  EXPECT_EQ(ParseNumberFormat("x").Precision, -1);
  // Leading zeros are skipped and the number is decimal: 012 is 12, not octal 10.
  EXPECT_EQ(ParseNumberFormat("F012").Precision, 12);
  // A letter followed by anything but digits is a custom picture of literal characters.
  EXPECT_TRUE(ParseNumberFormat("F2x").IsCustom());
  EXPECT_TRUE(ParseNumberFormat("0.00").IsCustom());
  // The picture has no 0 or # placeholder, so the value 3 appears nowhere and the characters stand
  // for themselves.
  EXPECT_EQ(ToText(3.0, "F2x"), "F2x");
}

}  // namespace
