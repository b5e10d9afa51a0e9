/*
 * Tests rich text in two stages: the parser that splits a tagged string into runs, and the text
 * components that hold those runs and measure them. The parser is driven by a table in which each
 * row pairs an input with the exact runs it must give. The component tests then change text, size
 * and style on live labels and look at the resulting runs and sizes. The expected sizes rest on an
 * estimate of half the font size per character and 1.2 times the font size per line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/UI/RichText.h"
#include "Engine/UI/RichTextParser.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RichTextTests {

using Engine::Color;
using Engine::UI::TextRun;
using Engine::UI::TextRunKind;

// The default size of 20 matches the base size the table test passes to the parser, so a row
// states a size only where a tag changes it. HasColor is false here: no colour tag applies to the
// run.
TextRun Plain(std::string text, float size = 20, bool bold = false) {
  return TextRun{TextRunKind::Text, std::move(text), size, bold, false, Color()};
}
// Sets HasColor, which keeps a run with an explicit colour distinct from one that has none,
// whatever the colour value is.
TextRun Coloured(std::string text, Color color, float size = 20, bool bold = false) {
  return TextRun{TextRunKind::Text, std::move(text), size, bold, true, color};
}
// For a sprite run, Value holds the sprite's name instead of text to show.
TextRun Sprite(std::string name, float size = 20) {
  return TextRun{TextRunKind::Sprite, std::move(name), size, false, false, Color()};
}

// Spells the runs out for the failure message. The colour is printed only when HasColor is set,
// since it carries no meaning otherwise.
std::string Describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& run : runs) {
    out += run.Kind == TextRunKind::Sprite ? "[sprite " : "[text ";
    out += "\"" + run.Value + "\" size " + std::to_string(run.Size) + (run.Bold ? " bold" : "");
    if (run.HasColor) {
      out += " rgba " + std::to_string(run.RunColor.R) + "," + std::to_string(run.RunColor.G) + "," +
             std::to_string(run.RunColor.B) + "," + std::to_string(run.RunColor.A);
    }
    out += "] ";
  }
  return out;
}

// Name becomes the last part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest demands.
struct ParseCase {
  std::string Name;
  std::string Input;
  std::vector<TextRun> Runs;
};

class RichTextParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParsing, SplitsIntoRuns) {
  const ParseCase& c = GetParam();
  std::vector<TextRun> runs;
  // Parsing starts from size 20 and not bold, the state a run has outside all tags.
  Engine::UI::ParseRichText(c.Input, 20, false, runs);
  EXPECT_EQ(runs, c.Runs) << Describe(runs);
}

const Color Red{1, 0, 0, 1};
// Equals #008080: hex 80 is 128, and 128 / 255 is about 0.502.
const Color Teal{0, 128.0f / 255, 128.0f / 255, 1};

// Rows worth working through: "50%" is taken of the base size, 20 * 0.5 = 10. The last two digits
// of #00808080 are alpha, 128 / 255. Neighbouring runs with equal formatting become one, so x and
// y in two spellings of red give a single "xy", and an empty tag pair leaves "ab" whole. A tag
// that can't be understood stays in the text as typed. In "<<b>x" the first bracket is plain text,
// the second opens a real tag, and bold holds to the end without a closing tag.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParsing,
    testing::Values(
        ParseCase{"PlainText", "Workers", {Plain("Workers")}},
        ParseCase{"Empty", "", {}},
        ParseCase{"PriceWithCoin", "<sprite name=coin> 12", {Sprite("coin"), Plain(" 12")}},
        ParseCase{"QuotedSpriteName", "<sprite name=\"ArrowRight\">", {Sprite("ArrowRight")}},
        ParseCase{"SpritesBetweenWords",
                  "3 <sprite name=ArrowRight> 4",
                  {Plain("3 "), Sprite("ArrowRight"), Plain(" 4")}},
        ParseCase{"LineBreaksStayInTheText",
                  "Produce more\n<sprite name=coin>coin\nin camp",
                  {Plain("Produce more\n"), Sprite("coin"), Plain("coin\nin camp")}},
        ParseCase{"Colour", "a<color=#FF0000>b</color>c", {Plain("a"), Coloured("b", Red), Plain("c")}},
        ParseCase{"ShortAndNamedColours",
                  "<color=#f00>x</color><color=red>y</color>",
                  {Coloured("xy", Red)}},
        ParseCase{"ColourWithAlpha", "<color=#00808080>t</color>", {Coloured("t", Teal.WithAlpha(128.0f / 255))}},
        ParseCase{"Bold", "<b>Max</b>", {Plain("Max", 20, true)}},
        ParseCase{"TagNamesIgnoreCase", "<B>x</B>", {Plain("x", 20, true)}},
        ParseCase{"Size", "<size=30>big</size>small", {Plain("big", 30), Plain("small")}},
        ParseCase{"SizeInPercent", "<size=50%>half</size>", {Plain("half", 10)}},
        ParseCase{"Nested",
                  "<color=#FF0000>r<b>rb<size=40>rbs</size></b></color>",
                  {Coloured("r", Red), Coloured("rb", Red, 20, true), Coloured("rbs", Red, 40, true)}},
        ParseCase{"SpriteTakesTheSize", "<size=40><sprite name=heart></size>", {Sprite("heart", 40)}},
        ParseCase{"UnknownTagStaysText", "<i>x</i>", {Plain("<i>x</i>")}},
        ParseCase{"BadColourStaysText", "<color=#12>x</color>", {Plain("<color=#12>x</color>")}},
        ParseCase{"ClosingWithoutOpeningStaysText", "a</b>", {Plain("a</b>")}},
        ParseCase{"UnclosedBracketStaysText", "1 < 2", {Plain("1 < 2")}},
        ParseCase{"BracketInsideBracket", "<<b>x", {Plain("<"), Plain("x", 20, true)}},
        ParseCase{"SpriteWithoutName", "<sprite name=>", {Plain("<sprite name=>")}},
        ParseCase{"SpriteWithOpenQuote", "<sprite name=\"coin>", {Plain("<sprite name=\"coin>")}},
        ParseCase{"NegativeSizeStaysText", "<size=-3>x", {Plain("<size=-3>x")}},
        ParseCase{"EmptyTagPairLeavesOneRun", "a<b></b>b", {Plain("ab")}}),
    [](const testing::TestParamInfo<ParseCase>& p) { return p.param.Name; });

class RichTextLabel : public UITesting::UIFixture {};

TEST_F(RichTextLabel, ParsesWhenTheTextChanges) {
  Engine::GameObject& object = Make("Label");
  auto& label = object.AddComponent<Engine::UI::RichText>();
  label.SetFontSize(30);
  label.SetText("<sprite name=coin> 1235");
  ASSERT_EQ(label.Runs().size(), 2u);
  // The label's font size is the parser's base size here, so the sprite takes 30 as well.
  EXPECT_EQ(label.Runs()[0], Sprite("coin", 30));
  // The plain text leaves the sprite out but keeps the space that followed its tag.
  EXPECT_EQ(label.PlainText(), " 1235");
  label.SetText("MAX");
  EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Plain("MAX", 30)}));
  // No text is set after this, so a change of style alone has to reach the runs.
  label.SetFontStyle(Engine::UI::FontStyle::Bold);
  EXPECT_TRUE(label.Runs()[0].Bold);
}

TEST_F(RichTextLabel, MeasuresSpritesAsWideAsTheTextIsHigh) {
  Engine::GameObject& object = Make("Label");
  auto& label = object.AddComponent<Engine::UI::RichText>();
  label.SetFontSize(20);
  label.SetText("<sprite name=coin>12");
  // A sprite of 20 and two characters of 10.
  EXPECT_FLOAT_EQ(label.Measure(0).x, 40.0f);
  // One line at font size 20 is 20 * 1.2 = 24 high, and the sprite doesn't make it taller.
  EXPECT_FLOAT_EQ(label.Measure(0).y, 24.0f);
  auto& plain = Make("Plain").AddComponent<Engine::UI::Text>();
  plain.SetFontSize(20);
  plain.SetText("<sprite name=coin>12");
  // All 20 characters of the string count, tag included: 20 * 10 = 200.
  EXPECT_FLOAT_EQ(plain.Measure(0).x, 200.0f) << "a plain text shows the tag as characters";
}

TEST_F(RichTextLabel, TheEstimateWrapsAtSpaces) {
  auto& text = Make("Text").AddComponent<Engine::UI::Text>();
  text.SetFontSize(10);  // 5 per character, lines of 12
  text.SetText("aaaa bbbb cc");
  // A width of 0 means no wrapping: 12 characters * 5 = 60 on a single line.
  EXPECT_EQ(text.Measure(0), glm::vec2(60, 12));
  // "aaaa bbbb" takes 9 * 5 = 45 and fits into 50; with " cc" it would need 60, so that word moves
  // down. The result is the width of the widest line, not the width offered.
  EXPECT_EQ(text.Measure(50), glm::vec2(45, 24)) << "\"aaaa bbbb\" then \"cc\"";
  // Three lines of 12 give 36. The widest word is 4 * 5 = 20, wider than the 10 allowed, as words
  // aren't split.
  EXPECT_EQ(text.Measure(10), glm::vec2(20, 36)) << "words longer than the width keep their own lines";
  text.SetText("one\ntwo three");
  // A line break counts even without a wrap width: "two three" is the wider line with 9 * 5 = 45,
  // and two lines make 24.
  EXPECT_EQ(text.Measure(0), glm::vec2(45, 24));
}

}  // namespace
