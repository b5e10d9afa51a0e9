/*
 * Checks the easing functions at fixed points, the mapping between eases and their names, and how
 * AnimationCurve interpolates between keys. EaseTable feeds two tests, one reading its numbers and
 * the other its names, so a new ease needs one complete row. The curve checks use a few keys whose
 * results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "Engine/Tween/AnimationCurve.h"
#include "Engine/Tween/Ease.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EaseTests {

using Engine::Ease;

struct EaseRow {
  Ease ease;
  std::string_view name;
  // Quarter steps are exact in binary, so the input times add no rounding error of their own.
  std::array<double, 5> values;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Computed with the closed forms published for each curve (Back overshoot 1.70158, Elastic
// period 0.3 and 0.45 for in-out), evaluated in double precision outside this code base.
constexpr EaseRow EaseTable[] = {
    {Ease::Linear, "Linear", {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InSine, "InSine", {0, 0.076120467488713, 0.29289321881345, 0.61731656763491, 1}},
    {Ease::OutSine, "OutSine", {0, 0.38268343236509, 0.70710678118655, 0.92387953251129, 1}},
    {Ease::InOutSine, "InOutSine", {0, 0.14644660940673, 0.5, 0.85355339059327, 1}},
    {Ease::InQuad, "InQuad", {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, "OutQuad", {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, "InOutQuad", {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InCubic, "InCubic", {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::OutCubic, "OutCubic", {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::InOutCubic, "InOutCubic", {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::InQuart, "InQuart", {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {Ease::OutQuart, "OutQuart", {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {Ease::InOutQuart, "InOutQuart", {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InQuint, "InQuint", {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {Ease::OutQuint, "OutQuint", {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {Ease::InOutQuint, "InOutQuint", {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InExpo, "InExpo", {0, 0.0055242717280199, 0.03125, 0.17677669529664, 1}},
    {Ease::OutExpo, "OutExpo", {0, 0.82322330470336, 0.96875, 0.99447572827198, 1}},
    {Ease::InOutExpo, "InOutExpo", {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InCirc, "InCirc", {0, 0.031754163448146, 0.13397459621556, 0.33856217223385, 1}},
    {Ease::OutCirc, "OutCirc", {0, 0.66143782776615, 0.86602540378444, 0.96824583655185, 1}},
    {Ease::InOutCirc, "InOutCirc", {0, 0.066987298107781, 0.5, 0.93301270189222, 1}},
    {Ease::InElastic, "InElastic", {0, -0.0055242717280199, -0.015625, 0.088388347648318, 1}},
    {Ease::OutElastic, "OutElastic", {0, 0.91161165235168, 1.015625, 1.005524271728, 1}},
    {Ease::InOutElastic, "InOutElastic", {0, 0.011969444423734, 0.5, 0.98803055557627, 1}},
    {Ease::InBack, "InBack", {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {Ease::OutBack, "OutBack", {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {Ease::InOutBack, "InOutBack", {0, -0.09968184375, 0.5, 1.09968184375, 1}},
    {Ease::InBounce, "InBounce", {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {Ease::OutBounce, "OutBounce", {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {Ease::InOutBounce, "InOutBounce", {0, 0.1171875, 0.5, 0.8828125, 1}},
};

TEST(Ease, EveryCurveMatchesItsFormula) {
  // An ease added without a row here stops the build. Just the count is compared, so the rows must
  // name different eases.
  static_assert(std::size(EaseTable) == Engine::EaseCount);
  constexpr double times[] = {0, 0.25, 0.5, 0.75, 1};
  for (const EaseRow& row : EaseTable) {
    for (int i = 0; i < 5; ++i) {
      // The table carries about 14 significant digits, so an exact comparison would fail for
      // irrational values such as 0.38268343236509.
      EXPECT_NEAR(Engine::EvaluateEase(row.ease, times[i]), row.values[i], 1e-12) << row.name << " at " << times[i];
    }
    // The ends are exact, not merely close: a finished tween sits on its end value.
    EXPECT_EQ(Engine::EvaluateEase(row.ease, 0), 0.0) << row.name;
    // The plain formula does not always get there: OutExpo as 1 - 2^(-10t) gives about 0.99902 at
    // t = 1.
    EXPECT_EQ(Engine::EvaluateEase(row.ease, 1), 1.0) << row.name;
    EXPECT_EQ(Engine::EvaluateEase(row.ease, 1.5), 1.0) << row.name << " clamps past the end";
  }
}

TEST(Ease, ParametersShapeBackAndElastic) {
  Engine::EaseParameters back;
  back.Overshoot = 3;
  // With overshoot s = 3 the curve is 1 + (s + 1)(t - 1)^3 + s(t - 1)^2, which at 0.5 is 1 - 0.5 +
  // 0.75 = 1.25.
  EXPECT_NEAR(Engine::EvaluateEase(Ease::OutBack, 0.5, back), 1.25, 1e-12);

  Engine::EaseParameters elastic;
  elastic.Amplitude = 2;
  elastic.Period = 0.5;
  // Amplitude 2 shifts the phase by period / 2pi * asin(1/2), about 0.0417. The wave is then 2 *
  // 2^-3 * sin(4pi * 0.2583), about -0.0261, added to 1.
  EXPECT_NEAR(Engine::EvaluateEase(Ease::OutElastic, 0.3, elastic), 0.9738678841830868, 1e-12);

  // An amplitude below 1 behaves as 1.
  Engine::EaseParameters weak;
  weak.Amplitude = 0.5;
  // The phase shift needs asin(1 / amplitude), which has no real value for 1 / 0.5 = 2. Taken as
  // 1, with period 0.3, the sine is -1 at this time and the result is 1 - 0.125.
  EXPECT_NEAR(Engine::EvaluateEase(Ease::OutElastic, 0.3, weak), 0.875, 1e-12);
}

TEST(Ease, NamesRoundTripAndParseLoosely) {
  for (const EaseRow& row : EaseTable) {
    EXPECT_EQ(Engine::EaseName(row.ease), row.name);
    EXPECT_EQ(Engine::ParseEase(row.name), row.ease);
  }
  struct Case {
    std::string_view text;
    // Holds nullopt when the text names no ease.
    std::optional<Ease> ease;
  };
  // Case, hyphens, underscores and spaces are ignored, but the rest must match a whole name:
  // "Outer" merely begins like one, and "InOutBounce2" has a character too many. "--" has no
  // letters left and fails like empty text.
  const Case cases[] = {
      {"out-sine", Ease::OutSine}, {"OUT_SINE", Ease::OutSine}, {"in out quad", Ease::InOutQuad},
      {"linear", Ease::Linear},    {"Outer", std::nullopt},     {"", std::nullopt},
      {"--", std::nullopt},        {"InOutBounce2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::ParseEase(c.text), c.ease) << c.text;
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutside) {
  // A key starts with its time and value, followed by the tangents. Linear mode leaves the
  // tangents out: with these flat ones a smooth curve would give 1.5625 at 0.25 instead of 2.5.
  const Engine::AnimationCurve linear({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 0, 0, 0}}, Engine::CurveInterpolation::Linear);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 5.0f);
  // Before the first key its value is held. Extending the first segment would give -10.
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(3), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(1), 10);

  // Flat tangents: the smoothstep 3s^2 - 2s^3.
  const auto smooth = Engine::AnimationCurve::EaseInOut();
  // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  // Unit tangents on a unit line give the line itself.
  const auto straight = Engine::AnimationCurve::Linear();
  EXPECT_FLOAT_EQ(straight.Evaluate(0.3f), 0.3f);
  // Tangents scale with the segment's length: a key pair two seconds apart with slope 1 at
  // both ends and values 0 and 2 is the straight line too.
  const Engine::AnimationCurve wide({{0, 0, 1, 1}, {2, 2, 1, 1}});
  // At a quarter of the segment, slopes left unscaled by its length of 2 would give 0.40625
  // instead of 0.5.
  EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 0.5f);

  // A curve without keys evaluates to 0.
  EXPECT_EQ(Engine::AnimationCurve().Evaluate(0.5f), 0.0f);
  Engine::AnimationCurve unsorted({{1, 1, 0, 0}, {0, 0, 0, 0}}, Engine::CurveInterpolation::Linear);
  // Sort comes before Evaluate so that 0.25 falls inside the segment from (0, 0) to (1, 1).
  unsorted.Sort();
  EXPECT_FLOAT_EQ(unsorted.Evaluate(0.25f), 0.25f);
}

}  // namespace
