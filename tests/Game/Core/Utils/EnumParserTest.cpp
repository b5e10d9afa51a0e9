#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Engine/Serialization/FieldJson.h"
#include "Game/Battle/Data/BattleAttackType.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Game/Core/Utils/EnumParser.h"

namespace EnumParserTests {

using Game::Core::Utils::EnumParser;

// Members listed out of value order, one named with a leading underscore, and two names that
// differ only in letter case.
enum class Grade { Gold = 3, _2 = 2, Iron = 1, iron = 4 };

constexpr auto EnumEntries(Grade) {
  return std::array{Engine::EnumEntry{"Gold", Grade::Gold}, Engine::EnumEntry{"_2", Grade::_2},
                    Engine::EnumEntry{"Iron", Grade::Iron}, Engine::EnumEntry{"iron", Grade::iron}};
}

TEST(EnumParser, ReadsACellByMemberName) {
  struct Case {
    const char* Cell;
    bool Read;
    Grade Value;
  };
  for (const Case& c : {Case{"Gold", true, Grade::Gold}, Case{"gOLD", true, Grade::Gold}, Case{"2", true, Grade::_2},
                        Case{"_2", true, Grade::_2}, Case{"IRON", true, Grade::Iron}, Case{"Gold ", false, Grade{}},
                        Case{" Gold", false, Grade{}}, Case{"", false, Grade{}}, Case{"Silver", false, Grade{}}}) {
    Grade value = Grade::Gold;
    EXPECT_EQ(EnumParser::TryParse(c.Cell, value), c.Read) << '"' << c.Cell << '"';
    EXPECT_EQ(value, c.Value) << '"' << c.Cell << '"';
  }
}

TEST(EnumParser, ReadsTheGameEnumerations) {
  Game::Battle::ViewController::EntityType kind{};
  EXPECT_TRUE(EnumParser::TryParse("ninja", kind));
  EXPECT_EQ(kind, Game::Battle::ViewController::EntityType::Ninja);
  Game::Battle::Data::BattleAttackType attack{};
  EXPECT_TRUE(EnumParser::TryParse("RANGE", attack));
  EXPECT_EQ(attack, Game::Battle::Data::BattleAttackType::Range);
  EXPECT_EQ(EnumParser::NameOf(Game::Battle::ViewController::EntityType::Golem), "Golem");
  EXPECT_EQ(EnumParser::NameOf(static_cast<Game::Battle::ViewController::EntityType>(42)), "42");
}

}  // namespace EnumParserTests
