/*
 * Checks that a masked int or float gives its number back while holding it as a value and an
 * offset. StoredParts serialises a masked integer to JSON, so the tests see what is really held
 * and compare it with Value(). Most tests pass in a seeded Engine::Random, which makes their draws
 * repeat; one lets the current application's generator supply them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

#include "Engine/Application.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Helpers/Security/SFloat.h"
#include "Quillfern/Helpers/Security/SInt.h"

namespace {

using Quillfern::Helpers::Security::SFloat;
using Quillfern::Helpers::Security::SInt;

struct Stored {
  // Both parts are read as 64-bit, because the value left after masking INT_MAX or INT_MIN can lie
  // outside the int range.
  std::int64_t Value;
  std::int64_t Offset;
};

template <class Masked>
Stored StoredParts(const Masked& number) {
  const Engine::Json json = Engine::ToJson(number);
  return {json.at("value").get<std::int64_t>(), json.at("offset").get<std::int64_t>()};
}

TEST(MaskedNumbers, SIntReadsBackExactlyForEveryDrawnOffset) {
  Engine::Random random(2024);
  for (const int number : {INT_MAX, INT_MIN, 0, -1, 1, 1073741824, -1073741825}) {
    SCOPED_TRACE(number);
    std::set<std::int64_t> offsets;
    for (int i = 0; i < 5000; ++i) {
      const SInt masked(number, random);
      ASSERT_EQ(masked.Value(), number);
      ASSERT_EQ(static_cast<int>(masked), number);
      const Stored stored = StoredParts(masked);
      ASSERT_GE(stored.Offset, SInt::OffsetMin);
      ASSERT_LT(stored.Offset, SInt::OffsetMax);
      // The plain number is not what is stored (unless the offset drawn was 0).
      ASSERT_TRUE(stored.Offset == 0 || stored.Value != number);
      offsets.insert(stored.Offset);
    }
    // Draws may repeat, so a few collisions are allowed: 5000 draws must give at least 4901
    // distinct offsets, which a stuck or narrow generator would miss.
    EXPECT_GT(offsets.size(), 4900u);
  }
}

TEST(MaskedNumbers, SettingAgainDrawsAFreshOffset) {
  Engine::Random random(5);
  SInt masked(10, random);
  const Stored before = StoredParts(masked);
  masked.SetValue(10, random);
  // The number is 10 both times, so only the offset can show that SetValue drew again.
  EXPECT_NE(StoredParts(masked).Offset, before.Offset);
  EXPECT_EQ(masked.Value(), 10);
}

TEST(MaskedNumbers, SFloatIsTheSumOfItsParts) {
  Engine::Random random(9);
  for (const float number : {0.0f, 1.5f, -250.25f, 123456.0f}) {
    for (int i = 0; i < 1000; ++i) {
      const SFloat masked(number, random);
      const Engine::Json json = Engine::ToJson(masked);
      const auto value = json.at("value").get<float>();
      const auto offset = json.at("offset").get<float>();
      ASSERT_GE(offset, SFloat::OffsetMin);
      ASSERT_LE(offset, SFloat::OffsetMax);
      ASSERT_EQ(masked.Value(), value + offset);
      // Within the rounding of a sum of numbers up to a million.
      ASSERT_NEAR(masked.Value(), number, 0.125f);
    }
  }
}

TEST(MaskedNumbers, DrawFromTheApplicationsGenerator) {
  Engine::ApplicationSettings settings;
  settings.Seed = 77;
  Engine::Application first(settings);
  const SInt a = 5;
  const SFloat b = 2.0f;
  // Creating the second application makes it current. The first pair must therefore exist before
  // this line, and c and d after it, for each pair to use its own application's draws.
  Engine::Application second(settings);
  const SInt c = 5;
  const SFloat d = 2.0f;
  // The same seed gives the same offsets; they came from the current application's draws.
  EXPECT_EQ(StoredParts(a).Offset, StoredParts(c).Offset);
  EXPECT_EQ(Engine::ToJson(b), Engine::ToJson(d));
  Engine::Random fresh(77);
  // A state still equal to a freshly seeded one would mean that a and b had drawn nothing from the
  // first application.
  EXPECT_NE(first.GetRandom().State(), fresh.State());
  // A generator passed in is used instead.
  const Engine::RandomState untouched = second.GetRandom().State();
  const SInt e(5, fresh);
  EXPECT_EQ(second.GetRandom().State(), untouched);
  EXPECT_EQ(e.Value(), 5);
}

TEST(MaskedNumbers, TextIsThePlainNumber) {
  Engine::Random random(1);
  EXPECT_EQ(Engine::Text::Format("{0} coins", SInt(120, random)), "120 coins");
  EXPECT_EQ(Engine::Text::Format("{0:N0}", SInt(1234567, random)), "1,234,567");
  // Multiples of 1/8 survive the round trip through a million exactly.
  EXPECT_EQ(Engine::Text::Format("{0}", SFloat(2.5f, random)), "2.5");
}

}  // namespace
