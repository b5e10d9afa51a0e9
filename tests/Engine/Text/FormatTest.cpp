/*
 * Tests composite formatting, where items like {0,8:F2} choose an argument, a width and a value
 * format. Tables of cases cover good results and, for bad formats, the kind, position and wording
 * of the error. Arguments arrive either directly through Format and AppendFormat or as a FormatArg
 * list through FormatArgs and TryAppendFormatArgs; the Try form returns its error, the others
 * throw it. The two sample types show how a type joins in through a ToText function in its own
 * namespace.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Text/Format.h"

namespace Game::Sample {

// A value that only has a plain text form: formats in format items are ignored for it.
struct Tag {
  std::string Name;
};
// Found by argument-dependent lookup, so it must stay in the namespace of Tag. With no format
// parameter, {0:F2} gives the same "#boss" as {0}.
std::string ToText(const Tag& tag) { return "#" + tag.Name; }

// A value that knows formats of its own, as reactive values will.
struct Meters {
  double Value;
};
// The item's format arrives here, and an empty one means the item had none, which selects "0.0".
// Width is applied to the finished text, unit included: {0,8:0} turns 2.25 into "2 m" and pads
// those three characters to eight.
std::string ToText(const Meters& meters, std::string_view format) {
  return Engine::Text::ToText(meters.Value, format.empty() ? "0.0" : format) + " m";
}

}  // namespace Game::Sample

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace FormatTests {

using Engine::Text::Format;
using Engine::Text::FormatArg;
using Engine::Text::FormatArgs;
using Engine::Text::FormatError;
using Engine::Text::FormatErrorKind;
using testing::HasSubstr;

TEST(Format, CompositeCases) {
  struct Case {
    // Filled while the table is being built, so a case that throws ends the test before any row is
    // compared.
    std::string Actual;
    std::string_view Expected;
  };
  // Halves round away from zero in these cases: 37.5 gives 38 and 2.25 with F1 gives 2.3. A float
  // is written with its own shortest digits, so 0.1F is "0.1", and negative zero keeps its sign.
  const std::vector<Case> cases = {
      {Format("{0}: {1}", "Storage", "Registering unique slot: EconomySlot"),
       "Storage: Registering unique slot: EconomySlot"},
      {Format("Location_{0}", 3), "Location_3"},
      {Format("{0}_{1}", "wave", 12), "wave_12"},
      {Format("{1} before {0}", "a", "b"), "b before a"},
      {Format("{0}{0}{1}{0}", "a", "b"), "aaba"},
      {Format("{1}", "unused", "used"), "used"},
      {Format("no items"), "no items"},
      {Format(""), ""},
      {Format("Unknown signature {0:x2}", std::uint8_t{0x0A}), "Unknown signature 0a"},
      {Format("x{0:F2}", 1.1), "x1.10"},
      {Format("{0} {1:F0}", "<sprite name=coin>", 12.6), "<sprite name=coin> 13"},
      {Format("+{0:0}/min", 37.5F), "+38/min"},
      {Format("{0:00}:{1:00} {2}\n{3}", 3, 7, "Loaded", "before"), "03:07 Loaded\nbefore"},
      {Format("{0}/{1}", 2, 5), "2/5"},
      {Format("<sprite name={0}> {1}", "wood", 2.5), "<sprite name=wood> 2.5"},
      {Format("FPS: {0}", 60), "FPS: 60"},
      {Format("{0}", true), "True"},
      {Format("{0} {1}", false, 'c'), "False c"},
      {Format("{0}", std::string("text")), "text"},
      {Format("{0}", std::string_view("view")), "view"},
      {Format("{0}|{1}|{2}", std::int8_t{-8}, std::uint16_t{65535}, -9000000000LL), "-8|65535|-9000000000"},
      {Format("{0}", 0.1F), "0.1"},
      {Format("{0}", -0.0), "-0"},
      {Format("{0:}", 2.5), "2.5"},
      // Alignment pads to the width, never cuts; blanks may surround index and width.
      {Format("[{0,5}]", 42), "[   42]"},
      {Format("[{0,-5}]", 42), "[42   ]"},
      {Format("[{0,3}]", 12345), "[12345]"},
      {Format("[{0,6:F2}]", 3.14159), "[  3.14]"},
      {Format("[{0 , -6 :F1}]", 2.25), "[2.3   ]"},
      {Format("[{0,0}]", "x"), "[x]"},
      // Widths count UTF-16 units: one for é, two for an emoji.
      {Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]"},
      {Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]"},
      // Doubled braces are literal braces, also around a format item.
      {Format("{{{0}}}", 7), "{7}"},
      {Format("}}{{"), "}{"},
      {Format("{{0}}", 7), "{0}"},
      // Custom types: plain text form, and a text form that takes the item's format.
      {Format("{0} {0:F2}", Game::Sample::Tag{"boss"}), "#boss #boss"},
      {Format("{0} | {0:F2} | {0,8:0}", Game::Sample::Meters{2.25}), "2.3 m | 2.25 m |      2 m"},
  };
  for (const auto& row : cases) EXPECT_EQ(row.Actual, row.Expected);
  // 999999 is the largest width accepted; BadFormatsAreErrorsNamingProblemAndPosition has 1000000
  // refused.
  EXPECT_EQ(Format("{0,999999}", 1).size(), 999999U);
}

TEST(Format, RuntimeArgumentListsFromTables) {
  // A localised text with its arguments read from data; null arguments show as nothing.
  const std::vector<std::string> values = {"Hello", "world"};
  std::vector<FormatArg> args(values.begin(), values.end());
  EXPECT_EQ(FormatArgs("{0} {1}!", args), "Hello world!");
  // Adds eight default-made arguments. Index 9 is then in range and shows as nothing, which leaves
  // the blank before the final full stop.
  args.resize(10);
  EXPECT_EQ(FormatArgs("{0} and {1}, {9}.", args), "Hello and world, .");

  std::string out = "log: ";
  Engine::Text::AppendFormat(out, "{0}={1}", "coin", 10);
  EXPECT_EQ(out, "log: coin=10");
}

// ArgumentCount says how many of the two shared arguments a row may use. Position counts from
// zero, and Says is only a part of the message.
struct ErrorCase {
  std::string_view Format;
  int ArgumentCount;
  FormatErrorKind Kind;
  std::size_t Position;
  std::string_view Says;
};

TEST(Format, BadFormatsAreErrorsNamingProblemAndPosition) {
  // An item that is never closed is reported at its opening brace, as are a bad index and a bad
  // value format, while other syntax errors point at the offending character. A number is refused
  // as soon as it passes 999999: in both "{1000000}" and "{10000000}" the seventh digit sits at 7,
  // so the position is 8, although the second has one more digit.
  const std::vector<ErrorCase> cases = {
      {"Hello {0", 1, FormatErrorKind::Syntax, 6, "not closed"},
      {"{", 1, FormatErrorKind::Syntax, 0, "not closed"},
      {"{0:F2", 1, FormatErrorKind::Syntax, 0, "not closed"},
      {"{0,5", 1, FormatErrorKind::Syntax, 0, "not closed"},
      {"a}b", 1, FormatErrorKind::Syntax, 1, "unexpected '}'"},
      {"{0}}", 1, FormatErrorKind::Syntax, 3, "unexpected '}'"},
      {"{x}", 1, FormatErrorKind::Syntax, 1, "expected an argument index"},
      {"{ 0}", 1, FormatErrorKind::Syntax, 1, "expected an argument index"},
      {"{-1}", 1, FormatErrorKind::Syntax, 1, "expected an argument index"},
      {"{}", 1, FormatErrorKind::Syntax, 1, "expected an argument index"},
      {"{0,}", 1, FormatErrorKind::Syntax, 3, "expected an alignment width"},
      {"{0,-}", 1, FormatErrorKind::Syntax, 4, "expected an alignment width"},
      {"{0;F2}", 1, FormatErrorKind::Syntax, 2, "unexpected ';'"},
      {"{0 1}", 1, FormatErrorKind::Syntax, 3, "unexpected '1'"},
      {"{0:{1}}", 2, FormatErrorKind::Syntax, 3, "'{' inside the format item"},
      {"{10000000}", 1, FormatErrorKind::Syntax, 8, "too large (limit 999999)"},
      {"{1000000}", 1, FormatErrorKind::Syntax, 8, "too large"},
      {"{0,1000000}", 1, FormatErrorKind::Syntax, 10, "too large"},
      {"{1}", 1, FormatErrorKind::IndexOutOfRange, 0, "argument index 1 is out of range (1 argument given)"},
      {"ok {0} {2}", 2, FormatErrorKind::IndexOutOfRange, 7, "(2 arguments given)"},
      {"{0}", 0, FormatErrorKind::IndexOutOfRange, 0, "out of range"},
      {"{999999}", 1, FormatErrorKind::IndexOutOfRange, 0, "999999"},
      {"value {0:D2}", 1, FormatErrorKind::ValueFormat, 6, "\"D2\" is not valid for a double"},
  };
  // The double comes first because the "D2" row needs a value that refuses an integer format.
  const std::vector<FormatArg> args = {FormatArg(2.5), FormatArg("second")};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Format);
    // A view of the leading arguments, without copying them; args has to outlive it. A count above
    // two would be out of bounds.
    const auto given = std::span<const FormatArg>(args).first(static_cast<std::size_t>(row.ArgumentCount));
    try {
      (void)FormatArgs(row.Format, given);
      ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.Kind(), row.Kind);
      EXPECT_EQ(error.Position(), row.Position);
      EXPECT_THAT(error.what(), HasSubstr(std::string(row.Says)));
      EXPECT_THAT(error.what(), HasSubstr("at position " + std::to_string(row.Position)));
      // Holds because the formats in the table are short enough to be quoted whole;
      // LongFormatsAreShortenedInMessages covers the other case.
      EXPECT_THAT(error.what(), HasSubstr("\"" + std::string(row.Format) + "\""));
    }
  }
}

TEST(Format, ErrorsLeaveTheOutputAsItWas) {
  std::string out = "kept";
  // The first item is valid and only the second fails, so text already produced for "one" must not
  // remain in the output.
  EXPECT_THROW(Engine::Text::AppendFormat(out, "{0} and {1}", "one"), FormatError);
  EXPECT_EQ(out, "kept");

  const std::vector<FormatArg> args = {FormatArg(1)};
  // The error comes back as an optional, empty on success. Here too a good item precedes the
  // broken one, and nothing of it may be appended.
  const auto error = Engine::Text::TryAppendFormatArgs(out, "{0} {", args);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Kind(), FormatErrorKind::Syntax);
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(Engine::Text::TryAppendFormatArgs(out, " {0}", args).has_value());
  EXPECT_EQ(out, "kept 1");
}

TEST(Format, LongFormatsAreShortenedInMessages) {
  // The format is 201 characters long, so a message under 200 cannot contain all of it. The cut is
  // marked by three dots before the closing quote.
  const std::string format = std::string(200, 'a') + "}";
  try {
    (void)Format(format);
    ADD_FAILURE() << "no error";
  } catch (const FormatError& error) {
    EXPECT_THAT(error.what(), HasSubstr("...\""));
    EXPECT_LT(std::string_view(error.what()).size(), 200U);
  }
}

}  // namespace
