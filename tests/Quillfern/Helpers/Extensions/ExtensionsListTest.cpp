/*
 * Checks the list helpers for random picks, shuffling, binary search and iteration, along with the
 * integer modulo helper. Random tests use fixed seeds and so repeat exactly, while search and
 * modulo run through tables of edge cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Math/Random.h"
#include "Quillfern/Helpers/Extensions/ExtensionsInt.h"
#include "Quillfern/Helpers/Extensions/ExtensionsList.h"

namespace {

using Quillfern::Helpers::Extensions::ExtensionsInt;
using Quillfern::Helpers::Extensions::ExtensionsList;

TEST(ExtensionsList, GetRandomDrawsEveryElementOrTheDefault) {
  Engine::Random random(4);
  const std::vector<std::string> names = {"coin", "wood", "gem"};
  std::set<std::string> seen;
  // A hundred draws from three names leave ample room for each to appear, and the fixed seed keeps
  // the outcome the same on every run.
  for (int i = 0; i < 100; ++i) seen.insert(ExtensionsList::GetRandom(names, random));
  EXPECT_EQ(seen, (std::set<std::string>{"coin", "wood", "gem"}));
  // An empty list yields the type's default value, 0 or null here, instead of failing.
  EXPECT_EQ(ExtensionsList::GetRandom(std::vector<int>{}, random), 0);
  EXPECT_EQ(ExtensionsList::GetRandom(std::vector<const char*>{}, random), nullptr);
}

TEST(ExtensionsList, ShuffleKeepsTheElementsAndFollowsTheSeed) {
  std::vector<int> shuffled(20);
  for (int i = 0; i < 20; ++i) shuffled[static_cast<std::size_t>(i)] = i;
  const std::vector<int> original = shuffled;
  std::vector<int> again = shuffled;
  Engine::Random first(8);
  Engine::Random second(8);
  ExtensionsList::Shuffle(shuffled, first);
  ExtensionsList::Shuffle(again, second);
  EXPECT_EQ(shuffled, again);
  // Equal seeds must give equal orders, but that alone would pass if nothing moved, hence the
  // comparison with the original.
  EXPECT_NE(shuffled, original);
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), original.begin()));
}

TEST(ExtensionsList, BinarySearchGivesTheIndexOrTheComplementOfTheInsertionPoint) {
  const std::vector<int> sorted = {1, 3, 5, 7};
  struct Case {
    int Item;
    int Expected;
  };
  // A miss returns the bitwise complement of the insertion point: 4 belongs before 5 at index 2,
  // giving ~2, which is -3. The complement keeps a miss at index 0 negative (-1), distinct from a
  // hit there.
  for (const Case c : {Case{5, 2}, Case{1, 0}, Case{7, 3}, Case{4, ~2}, Case{0, ~0}, Case{8, ~4}}) {
    EXPECT_EQ(ExtensionsList::BinarySearch(&sorted, c.Item), c.Expected) << c.Item;
  }
  const std::vector<int> empty;
  EXPECT_EQ(ExtensionsList::BinarySearch(&empty, 3), ~0);
  const std::vector<int> descending = {7, 5, 3, 1};
  // The comparer must match the list's order: b - a is negative when a is larger and so comes
  // first. Values this small cannot overflow the subtraction.
  const auto reversed = [](int a, int b) { return b - a; };
  EXPECT_EQ(ExtensionsList::BinarySearch(&descending, 3, reversed), 2);
  EXPECT_EQ(ExtensionsList::BinarySearch(&descending, 4, reversed), ~2);
}

TEST(ExtensionsList, BinarySearchOfNoListIsAnArgumentError) {
  const std::vector<int>* none = nullptr;
  try {
    ExtensionsList::BinarySearch(none, 1);
    FAIL() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("'self'"));
  }
}

TEST(ExtensionsList, ForEachVisitsInOrder) {
  std::vector<int> visited;
  ExtensionsList::ForEach(std::vector<int>{3, 1, 2}, [&visited](int value) { visited.push_back(value); });
  EXPECT_EQ(visited, (std::vector<int>{3, 1, 2}));
}

TEST(ExtensionsInt, ModIsTheRemainderWithThePeriodsSign) {
  struct Case {
    int Self, Period, Expected;
  };
  // For -6 and 5 the C++ remainder is -1, and adding the period gives 4; for 3 and -5 the result
  // is -2. The cases near INT_MAX catch an overflow from adding the period needlessly, and INT_MIN
  // with -1 is a division that overflows in plain C++.
  for (const Case c : {Case{-1, 5, 4}, Case{5, 5, 0}, Case{7, 5, 2}, Case{-6, 5, 4}, Case{-5, 5, 0}, Case{3, -5, -2},
                       Case{INT_MIN, 7, 5}, Case{INT_MAX - 1, INT_MAX, INT_MAX - 1}, Case{-1, INT_MAX, INT_MAX - 1},
                       Case{INT_MIN, -1, 0}}) {
    EXPECT_EQ(ExtensionsInt::Mod(c.Self, c.Period), c.Expected) << c.Self << " mod " << c.Period;
  }
  EXPECT_THROW(ExtensionsInt::Mod(3, 0), std::domain_error);
}

}  // namespace
