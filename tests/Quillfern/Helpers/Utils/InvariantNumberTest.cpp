/*
 * Pins down how text cells become numbers and bools regardless of locale. Each test runs a table
 * of inputs through TryParseInvariant or TryParseBool and compares both the returned success flag
 * and the value written through the reference. Integers, reals and bools have separate tables
 * because they differ on overflow, fractions and special words.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Quillfern/Helpers/Utils/InvariantNumber.h"

namespace HelpersTests::Numbers {

using Quillfern::Helpers::Utils::TryParseBool;
using Quillfern::Helpers::Utils::TryParseInvariant;

TEST(InvariantNumber, IntegersFollowTheCellRules) {
  struct Case {
    std::string text;
    bool parses;
    std::int32_t value;
  };
  // Commas may stand anywhere after the first digit and are dropped, so "1,5" is 15, but not in
  // front of the digits or after the point. An exponent is applied before the whole-number test:
  // "1200e-2" is 12 and passes, while "125e-1" is 12.5 and fails. Only one sign is allowed,
  // whether leading, trailing or as parentheses. Overflow fails instead of clamping.
  const std::vector<Case> cases = {
      {"12", true, 12},         {" 12\t", true, 12},    {"-12", true, -12},       {"12-", true, -12},
      {"+12", true, 12},        {"(12)", true, -12},    {"1,000", true, 1000},    {"1,5", true, 15},
      {"12.0", true, 12},       {"12.000", true, 12},   {"12.5", false, 0},       {"1.5e1", true, 15},
      {"1e3", true, 1000},      {"2E+2", true, 200},    {"1200e-2", true, 12},    {"125e-1", false, 0},
      {"0e999999999", true, 0}, {"-0", true, 0},        {".0", true, 0},          {"5.", true, 5},
      {",5", false, 0},         {"1.2,3", false, 0},    {"1e", false, 0},         {"(12", false, 0},
      {"-12-", false, 0},       {"(-12)", false, 0},    {"- 12", false, 0},       {"word", false, 0},
      {"", false, 0},           {" ", false, 0},        {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", false, 0}, {"1e10", false, 0},    {"0x10", false, 0},       {"12 3", false, 0},
      {"\xC2\xA0" "12", false, 0},
  };
  for (const Case& c : cases) {
    // 77 is not the value of any case, so finding it afterwards proves that a failed read wrote
    // nothing.
    std::int32_t value = 77;
    EXPECT_EQ(TryParseInvariant(c.text, value), c.parses) << '"' << c.text << '"';
    EXPECT_EQ(value, c.parses ? c.value : 77) << '"' << c.text << "\": a failed read leaves the value";
  }
}

TEST(InvariantNumber, RealsFollowTheCellRules) {
  struct Case {
    std::string text;
    bool parses;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Unlike integers, reals do not fail when out of range: "1e400" reads as infinity and "1e-400"
  // as 0, both as successes.
  const std::vector<Case> cases = {
      {"1.5", true, 1.5},       {"1,5", true, 15},       {"1,000.25", true, 1000.25}, {"-2.5e-3", true, -0.0025},
      {"(0.5)", true, -0.5},    {"0.5-", true, -0.5},    {".25", true, 0.25},         {"1e400", true, inf},
      {"-1e400", true, -inf},   {"1e-400", true, 0},     {"Infinity", true, inf},     {"-infinity", true, -inf},
      {"1.2.3", false, 0},      {"abc", false, 0},       {"", false, 0},              {"1e+", false, 0},
  };
  for (const Case& c : cases) {
    double value = 77;
    EXPECT_EQ(TryParseInvariant(c.text, value), c.parses) << '"' << c.text << '"';
    if (c.parses) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  double nan = 0;
  EXPECT_TRUE(TryParseInvariant(" nan ", nan));
  // NaN compares unequal even to itself, so it cannot go in the table above and needs isnan.
  EXPECT_TRUE(std::isnan(nan));
  float single = 0;
  EXPECT_TRUE(TryParseInvariant("0.1", single));
  EXPECT_EQ(single, 0.1f) << "a float read rounds once, to the nearest float";
  std::int64_t wide = 0;
  // The largest 64-bit integer has no exact double, so this would come out wrong if the digits
  // went through floating point on the way.
  EXPECT_TRUE(TryParseInvariant("9,223,372,036,854,775,807", wide));
  EXPECT_EQ(wide, std::numeric_limits<std::int64_t>::max());
}

TEST(InvariantNumber, BoolsAreTrueOrFalseInAnyCase) {
  struct Case {
    const char* text;
    bool parses;
    bool value;
  };
  for (const Case& c : std::vector<Case>{{"true", true, true},
                                         {" FALSE ", true, false},
                                         {"True", true, true},
                                         {"1", false, false},
                                         {"yes", false, false},
                                         {"", false, false}}) {
    bool value = false;
    EXPECT_EQ(TryParseBool(c.text, value), c.parses) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

}  // namespace HelpersTests::Numbers
