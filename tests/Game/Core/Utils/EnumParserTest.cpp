#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Engine/Serialization/FieldJson.h"
#include "Game/Battle/Data/BattleAttackType.h"
#include "Game/Battle/ViewController/EntityType.h"
#include "Game/Core/Utils/EnumParser.h"

namespace EnumParserTests {

using Game::Battle::ViewController::EntityType;
using Game::Core::Utils::EnumParser;

// Digits cannot begin a member name, so sheets naming "2" reach a member "_2". The entries
// are listed out of value order on purpose, and "_1" and "1" could both match a cell "1".
enum class Slots { None = 0, _2 = 2, _1 = 1, One = 10, Three = -3 };

constexpr auto EnumEntries(Slots) {
  return std::array{Engine::EnumEntry{"None", Slots::None}, Engine::EnumEntry{"_2", Slots::_2},
                    Engine::EnumEntry{"1", Slots::One}, Engine::EnumEntry{"_1", Slots::_1},
                    Engine::EnumEntry{"Three", Slots::Three}};
}

struct Case {
  const char* Cell;
  bool Parsed;
  EntityType Expected;
};

TEST(EnumParser, ReadsMemberNamesIgnoringLetterCaseOnly) {
  const Case cases[] = {
      {"Spider", true, EntityType::Spider},
      {"spider", true, EntityType::Spider},
      {"SPIDER", true, EntityType::Spider},
      {"gOlEm", true, EntityType::Golem},
      {"Unknown", true, EntityType::Unknown},
      {"Spider ", false, EntityType::Unknown},  // a trailing blank is not trimmed
      {" Spider", false, EntityType::Unknown},
      {"Spid", false, EntityType::Unknown},
      {"Spiders", false, EntityType::Unknown},
      {"2", false, EntityType::Unknown},  // numbers are not names
      {"", false, EntityType::Unknown},
      {"_Spider", false, EntityType::Unknown},  // the "_" belongs to the member's name, not the cell
  };
  for (const Case& c : cases) {
    EntityType shape = EntityType::Ninja;
    EXPECT_EQ(EnumParser::TryParse(c.Cell, shape), c.Parsed) << '"' << c.Cell << '"';
    EXPECT_EQ(shape, c.Expected) << '"' << c.Cell << '"';
  }
}

TEST(EnumParser, ACellMayLeaveOutAMembersLeadingUnderscore) {
  Slots shape = Slots::One;
  EXPECT_TRUE(EnumParser::TryParse("2", shape));
  EXPECT_EQ(shape, Slots::_2);
  EXPECT_TRUE(EnumParser::TryParse("_2", shape));
  EXPECT_EQ(shape, Slots::_2);
  // Both "_1" (value 1) and "1" (value 10) match; the smaller value is tried first.
  EXPECT_TRUE(EnumParser::TryParse("1", shape));
  EXPECT_EQ(shape, Slots::_1);
  EXPECT_TRUE(EnumParser::TryParse("three", shape));
  EXPECT_EQ(shape, Slots::Three);
  EXPECT_FALSE(EnumParser::TryParse("__2", shape));
  EXPECT_EQ(shape, Slots::None);
}

TEST(EnumParser, ReadsTheGameEnumerations) {
  EntityType kind{};
  EXPECT_TRUE(EnumParser::TryParse("ninja", kind));
  EXPECT_EQ(kind, EntityType::Ninja);
  Game::Battle::Data::BattleAttackType attack{};
  EXPECT_TRUE(EnumParser::TryParse("RANGE", attack));
  EXPECT_EQ(attack, Game::Battle::Data::BattleAttackType::Range);
  EXPECT_EQ(EnumParser::NameOf(EntityType::Golem), "Golem");
  EXPECT_EQ(EnumParser::NameOf(static_cast<EntityType>(42)), "42");
}

}  // namespace EnumParserTests
