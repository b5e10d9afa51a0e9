#include <gtest/gtest.h>

#include <string_view>

#include "Game/Autoplay/ScreenState.h"

namespace AutoplayScreenStateTests {

struct WordCase {
  std::string_view Haystack;
  std::string_view Word;
  bool Found;
};

// The rules find controls by words of their paths and texts, in any case of ASCII letters;
// other bytes (the UTF-8 of translated texts) must match exactly.
TEST(ScreenState, ContainsWordIgnoresAsciiCaseOnly) {
  const WordCase cases[] = {
      {"Canvas/Spawn Panel/Party", "party", true},
      {"Canvas/Spawn Panel/Party", "SPAWN PANEL", true},
      {"Building Panel#2/Plus", "plus", true},
      {"Building Panel#2/Plus", "Plus!", false},
      {"aaab", "aab", true},  // a partial match just before the real one
      {"Upgrade", "", true},
      {"", "x", false},
      {"Up", "Upgrade", false},
      {"Отряд полон", "полон", true},
      {"Отряд полон", "ПОЛОН", false},  // Cyrillic is not folded
      {"Close_Button", "close button", false},
      {"[x]", "[X]", true},
  };
  for (const WordCase& test : cases) {
    EXPECT_EQ(Game::Autoplay::ContainsWord(test.Haystack, test.Word), test.Found)
        << "\"" << test.Word << "\" in \"" << test.Haystack << "\"";
  }
}

}  // namespace AutoplayScreenStateTests
