/*
 * Checks integer and float ranges that include both ends. Construction sorts the ends, and the
 * later tests build on that for clamping, random draws, interpolation and JSON. Tables cover
 * reversed, equal and negative ends, and the integer draws also go to the limits of int. Fixed
 * seeds make the random tests repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "Engine/Math/Random.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Ranges/FloatRange.h"
#include "Quillfern/Helpers/Ranges/IntRange.h"

namespace {

using Quillfern::Helpers::Ranges::FloatRange;
using Quillfern::Helpers::Ranges::IntRange;

TEST(Ranges, ConstructionOrdersTheEnds) {
  struct Case {
    int A, B, Min, Max, Magnitude;
  };
  // Reversed, ordered, negative and equal ends. For (-1, -3) the ends swap to -3 and -1, and the
  // magnitude is -1 - (-3) = 2.
  for (const Case c : {Case{5, 2, 2, 5, 3}, Case{2, 5, 2, 5, 3}, Case{-1, -3, -3, -1, 2}, Case{4, 4, 4, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.A << ", " << c.B);
    const IntRange ints(c.A, c.B);
    EXPECT_EQ(ints.Min(), c.Min);
    EXPECT_EQ(ints.Max(), c.Max);
    EXPECT_EQ(ints.Magnitude(), c.Magnitude);
    const FloatRange floats(static_cast<float>(c.A), static_cast<float>(c.B));
    EXPECT_EQ(floats.Min(), static_cast<float>(c.Min));
    EXPECT_EQ(floats.Max(), static_cast<float>(c.Max));
    EXPECT_EQ(floats.Magnitude(), static_cast<float>(c.Magnitude));
  }
}

TEST(Ranges, ClampAndContainsIncludeBothEnds) {
  const IntRange ints(5, 2);
  EXPECT_EQ(ints.Clamp(1), 2);
  EXPECT_EQ(ints.Clamp(6), 5);
  EXPECT_EQ(ints.Clamp(3), 3);
  EXPECT_TRUE(ints.Contains(2));
  EXPECT_TRUE(ints.Contains(5));
  EXPECT_FALSE(ints.Contains(1));
  EXPECT_FALSE(ints.Contains(6));
  const FloatRange floats(0.5f, 1.5f);
  EXPECT_EQ(floats.Clamp(-1), 0.5f);
  EXPECT_EQ(floats.Clamp(2), 1.5f);
  EXPECT_TRUE(floats.Contains(0.5f));
  EXPECT_TRUE(floats.Contains(1.5f));
  // This literal rounds to the next float above 1.5, the nearest value that must be outside.
  EXPECT_FALSE(floats.Contains(1.5000001f));
}

TEST(Ranges, IntRandomReachesBothEndsAndNothingElse) {
  struct Case {
    int A, B;
  };
  // At INT_MAX an exclusive upper bound of Max + 1 would overflow, so the draw has to reach the
  // top without forming it as an int.
  for (const Case c : {Case{5, 2}, Case{INT_MAX - 2, INT_MAX}, Case{INT_MIN, INT_MIN + 1}}) {
    SCOPED_TRACE(testing::Message() << c.A << ", " << c.B);
    const IntRange range(c.A, c.B);
    Engine::Random random(7);
    std::set<int> seen;
    // At most four values are possible, so 400 draws leave practically no chance of missing one.
    for (int i = 0; i < 400; ++i) seen.insert(range.GetRandom(random));
    EXPECT_EQ(*seen.begin(), range.Min());
    EXPECT_EQ(*seen.rbegin(), range.Max());
    // The set is sorted, so its first and last entries are the extremes. With those equal to the
    // ends, a count of Magnitude + 1 leaves no gaps: 2 to 5 has magnitude 3 and four values.
    EXPECT_EQ(static_cast<int>(seen.size()), range.Magnitude() + 1);
  }
  // Every int: still a draw, not a stuck value.
  const IntRange all(INT_MIN, INT_MAX);
  Engine::Random random(3);
  EXPECT_NE(all.GetRandom(random), all.GetRandom(random));
}

TEST(Ranges, FloatRandomStaysInside) {
  const FloatRange range(2, -1);
  Engine::Random random(11);
  for (int i = 0; i < 1000; ++i) {
    const float drawn = range.GetRandom(random);
    EXPECT_TRUE(range.Contains(drawn)) << drawn;
  }
  // A range of no width gives its single value.
  EXPECT_EQ(FloatRange(3, 3).GetRandom(random), 3.0f);
}

TEST(Ranges, LerpAndInverseLerp) {
  struct Case {
    float Min, Max, Input, InverseLerp, InverseLerpUnclamped;
  };
  // For 0 to 10, input 15 gives 15 / 10 = 1.5 unclamped and 1 clamped. Equal ends give 0 in both
  // forms instead of a division by zero.
  for (const Case c : {Case{1, 1, 7, 0, 0}, Case{0, 10, 15, 1, 1.5f}, Case{0, 10, -5, 0, -0.5f},
                       Case{0, 10, 2.5f, 0.25f, 0.25f}, Case{2, 4, 3, 0.5f, 0.5f},
                       // Narrower than 2^-12 counts as no range at all.
                       Case{0, 0.0002f, 0.0001f, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " at " << c.Input);
    const FloatRange range(c.Min, c.Max);
    EXPECT_FLOAT_EQ(range.InverseLerp(c.Input), c.InverseLerp);
    EXPECT_FLOAT_EQ(range.InverseLerpUnclamped(c.Input), c.InverseLerpUnclamped);
  }
  const FloatRange range(10, 20);
  EXPECT_EQ(range.Lerp(0.5f), 15.0f);
  EXPECT_EQ(range.Lerp(2), 20.0f);
  EXPECT_EQ(range.Lerp(-1), 10.0f);
  // The unclamped form runs on past the ends: 10 + 2 * 10 = 30, and below, 10 - 10 = 0.
  EXPECT_EQ(range.LerpUnclamped(2), 30.0f);
  EXPECT_EQ(range.LerpUnclamped(-1), 0.0f);
}

TEST(Ranges, AuthoredAsMinAndMax) {
  FloatRange floats;
  // An empty result means that the text was read without problems.
  EXPECT_TRUE(Engine::FromJson(Engine::Json::parse(R"({"min": 0.5, "max": 2})"), floats).empty());
  EXPECT_EQ(floats, FloatRange(0.5f, 2));
  IntRange ints;
  EXPECT_TRUE(Engine::FromJson(Engine::Json::parse(R"({"min": 1, "max": 6})"), ints).empty());
  EXPECT_EQ(ints, IntRange(1, 6));
  // Ends given in reverse are written sorted, because the range already holds them so.
  EXPECT_EQ(Engine::ToJson(IntRange(9, 3)).dump(), R"({"min":3,"max":9})");
}

}  // namespace
