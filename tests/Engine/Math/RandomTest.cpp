#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Math/Random.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RandomTests {

using Engine::Random;
using Engine::RandomState;

constexpr std::uint32_t RotateRight(std::uint32_t x, int k) { return (x >> k) | (x << (32 - k)); }

// A state whose next raw output is exactly `bits`: xoshiro128** outputs rotl(s1 * 5, 7) * 9,
// and 5 and 9 are invertible modulo 2^32. Lets a test reach the very ends of each mapping.
RandomState StateYielding(std::uint32_t bits) {
  constexpr std::uint32_t inverseOf9 = 954437177u;
  constexpr std::uint32_t inverseOf5 = 3435973837u;
  const std::uint32_t s1 = RotateRight(bits * inverseOf9, 7) * inverseOf5;
  return RandomState{{0x1234567u, s1, 0x89ABCDEu, 0x13579BDu}};
}

Random Yielding(std::uint32_t bits) {
  Random random;
  random.SetState(StateYielding(bits));
  return random;
}

TEST(Random, GeneratorCoreMatchesTheReferenceSequence) {
  // The published first outputs of xoshiro128** from the state {1, 2, 3, 4}.
  Random random;
  random.SetState(RandomState{{1, 2, 3, 4}});
  EXPECT_EQ(random.NextBits(), 11520u);
  EXPECT_EQ(random.NextBits(), 0u);
  EXPECT_EQ(random.NextBits(), 5927040u);
  EXPECT_EQ(random.NextBits(), 70819200u);
}

TEST(Random, SeedingIsSplitMixOfTheSeed) {
  // splitmix64 from 0 yields 0xE220A8397B1DCDAF then 0x6E789E6AA1B965F4.
  EXPECT_EQ(Random(0).State(), (RandomState{{0x7B1DCDAFu, 0xE220A839u, 0xA1B965F4u, 0x6E789E6Au}}));
}

TEST(Random, SeedGivesTheStoredSequence) {
  // Changing the generator or a mapping changes every seeded run of the game: this shows it.
  Random random(20240611);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{74, 46, 35, 28, 12, 44, 10, 88}));
  EXPECT_EQ(random.Value(), 0.662711442f);
  EXPECT_EQ(random.Value(), 0.912789524f);
  EXPECT_EQ(random.Value(), 0.497588485f);
  EXPECT_EQ(random.Value(), 0.0867582634f);
}

TEST(Random, StateReplaysAndSeedResets) {
  Random random(7);
  random.Value();
  const RandomState saved = random.State();
  const float a = random.Range(-5.0f, 5.0f);
  const int b = random.Range(0, 1000);
  random.SetState(saved);
  EXPECT_EQ(random.Range(-5.0f, 5.0f), a);
  EXPECT_EQ(random.Range(0, 1000), b);

  random.SetSeed(7);
  Random fresh(7);
  EXPECT_EQ(random.State(), fresh.State());
  EXPECT_NE(Random(8).State(), fresh.State());

  random.SetState(RandomState{});  // all zeros would stick at zero forever
  EXPECT_NE(random.State(), RandomState{});
}

TEST(Random, MappingsReachTheirExactEnds) {
  struct Case {
    std::uint32_t bits;
    float value;
  };
  const Case cases[] = {
      {0u, 0.0f},
      {0xFFu, 0.0f},  // the low 8 bits are not used
      {0x100u, 1.0f / 16777215.0f},
      {0xFFFFFFFFu, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(Yielding(c.bits).Value(), c.value);
  }

  // Both ends of a float range come out exactly, even where min + (max - min) would round.
  EXPECT_EQ(Yielding(0).Range(-0.1f, 0.3f), -0.1f);
  EXPECT_EQ(Yielding(0xFFFFFFFFu).Range(-0.1f, 0.3f), 0.3f);
  // Swapped ends draw from [max, min].
  EXPECT_EQ(Yielding(0).Range(5.0f, 2.0f), 5.0f);
  EXPECT_EQ(Yielding(0xFFFFFFFFu).Range(5.0f, 2.0f), 2.0f);
  const float middle = Yielding(0x80000000u).Range(5.0f, 2.0f);
  EXPECT_GT(middle, 2.0f);
  EXPECT_LT(middle, 5.0f);
}

TEST(Random, IntRangeIncludesMinAndExcludesMax) {
  struct Case {
    std::uint32_t bits;
    int min, max, expected;
  };
  const Case cases[] = {
      {0xFFFFFFFFu, 0, 3, 2},  // the top draw is max - 1
      {0u, 5, 9, 5},
      {1u, INT_MIN, INT_MAX, INT_MIN},  // 0 itself is one of the rejected draws for this span
      {0xFFFFFFFFu, INT_MIN, INT_MAX, INT_MAX - 1},
      {0xFFFFFFFFu, 7, 7, 7},  // empty range: min
      {0xFFFFFFFFu, 7, 3, 7},
      {0xFFFFFFFFu, -4, -3, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    EXPECT_EQ(Yielding(c.bits).Range(c.min, c.max), c.expected);
  }

  Random random(99);
  std::array<int, 6> seen{};
  for (int i = 0; i < 10000; ++i) {
    const int value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    ++seen[static_cast<std::size_t>(value + 2)];
  }
  for (int v = 0; v < 5; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << "never drew " << v - 2;
}

TEST(Random, DrawsAreEvenlySpread) {
  Random random(12345);
  constexpr int draws = 100000;

  double sum = 0;
  for (int i = 0; i < draws; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / draws, 0.5, 0.005);

  // Chi-square over ten buckets: 27.9 is the 99.9% point for 9 degrees of freedom.
  std::array<int, 10> buckets{};
  for (int i = 0; i < draws; ++i) ++buckets[static_cast<std::size_t>(random.Range(0, 10))];
  double chiSquare = 0;
  for (int count : buckets) chiSquare += (count - draws / 10.0) * (count - draws / 10.0) / (draws / 10.0);
  EXPECT_LT(chiSquare, 27.9);

  int innerHalf = 0;
  for (int i = 0; i < draws; ++i) {
    const glm::vec2 p = random.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    if (p.x * p.x + p.y * p.y < 0.25f) ++innerHalf;
  }
  EXPECT_NEAR(innerHalf / double(draws), 0.25, 0.01);  // area of the inner circle of radius 1/2

  int highCap = 0;
  glm::dvec3 mean{0};
  for (int i = 0; i < draws; ++i) {
    const glm::vec3 d = random.OnUnitSphere();
    ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 1.0f, 1e-6f);
    mean += glm::dvec3(d);
    if (d.z > 0.5f) ++highCap;
  }
  mean /= double(draws);
  EXPECT_NEAR(mean.x, 0, 0.01);
  EXPECT_NEAR(mean.y, 0, 0.01);
  EXPECT_NEAR(mean.z, 0, 0.01);
  EXPECT_NEAR(highCap / double(draws), 0.25, 0.01);  // a sphere's z is uniform in [-1, 1]
}

TEST(Random, ApplicationDrawsFromItsSeed) {
  Engine::ApplicationSettings settings;
  settings.Seed = 42;
  Engine::Application first(settings);
  Engine::Application second(settings);
  settings.Seed = 43;
  Engine::Application other(settings);
  EXPECT_EQ(first.GetRandom().State(), Random(42).State());
  EXPECT_EQ(first.GetRandom().Range(0, 1 << 30), second.GetRandom().Range(0, 1 << 30));
  EXPECT_NE(first.GetRandom().State(), other.GetRandom().State());
}

}  // namespace
