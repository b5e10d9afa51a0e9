/*
 * Checks that Gradient orders its keys by time, blends all four channels linearly between
 * neighbours and holds the end colours outside them. It also covers gradients with no key or one
 * key, a NaN time, and keys read from JSON.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Engine/Math/Gradient.h"
#include "Engine/Serialization/FieldJson.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace GradientTests {

using Engine::Color;
using Engine::Gradient;

TEST(Gradient, BlendsBetweenTheKeysAroundT) {
  // Keys out of order on purpose: authors do not sort them.
  const Gradient ramp({{Color(0, 0, 1, 1), 1}, {Color(1, 0, 0, 1), 0}, {Color(0, 1, 0, 0.5f), 0.5f}});
  struct Case {
    float t;
    Color expected;
  };
  // At 0.25 the ramp is halfway from red at 0 to green at 0.5, giving (0.5, 0.5, 0) with alpha
  // halfway from 1 to 0.5, which is 0.75. Times -1 and 2 read as the nearest end key.
  const Case cases[] = {
      {-1, Color(1, 0, 0, 1)},   {0, Color(1, 0, 0, 1)},         {0.25f, Color(0.5f, 0.5f, 0, 0.75f)},
      {0.5f, Color(0, 1, 0, 0.5f)}, {0.75f, Color(0, 0.5f, 0.5f, 0.75f)}, {1, Color(0, 0, 1, 1)},
      {2, Color(0, 0, 1, 1)},
  };
  for (const Case& c : cases) {
    const Color got = ramp.Evaluate(c.t);
    EXPECT_FLOAT_EQ(got.R, c.expected.R) << c.t;
    EXPECT_FLOAT_EQ(got.G, c.expected.G) << c.t;
    EXPECT_FLOAT_EQ(got.B, c.expected.B) << c.t;
    EXPECT_FLOAT_EQ(got.A, c.expected.A) << c.t;
  }
}

TEST(Gradient, EdgeCasesReadSensibly) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
  const Gradient one({{Color(0.2f, 0.3f, 0.4f, 1), 0.6f}});
  EXPECT_EQ(one.Evaluate(0), Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(one.Evaluate(1), Color(0.2f, 0.3f, 0.4f, 1));
  const Gradient ends = Gradient::Between(Color::Black(), Color::White());
  EXPECT_EQ(ends.Evaluate(std::numeric_limits<float>::quiet_NaN()), Color::Black()) << "no crash on NaN";
}

TEST(Gradient, IsAuthoredAsKeys) {
  Gradient ramp;
  // A colour may be written as a hex string or as an array of channels, and both forms can be
  // mixed in one list.
  const auto problems = Engine::FromJson(
      Engine::Json::parse(R"({"colorKeys": [{"color": "#000000", "time": 0}, {"color": [1, 1, 1, 1], "time": 1}]})"),
      ramp);
  EXPECT_TRUE(problems.empty());
  EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f).G, 0.5f);
}

}  // namespace
