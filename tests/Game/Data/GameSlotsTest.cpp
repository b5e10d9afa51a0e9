#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Data/ProgressSlot.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Merge/Data/MergeSlot.h"
#include "Game/Tutorial/Data/TutorialSlot.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Quillfern/Persistence/NameUtility.h"

namespace GameSlotsTests {

using Quillfern::Persistence::MakeSlot;
using Quillfern::Persistence::NameUtility;
using Quillfern::Persistence::Slot;

// Save files are named after the slot type without its namespace and without "Slot"; a type
// that reported its namespace would write a file no other version of the game reads.
TEST(GameSlots, EachSlotIsSavedUnderItsOwnFileName) {
  std::vector<std::unique_ptr<Slot>> slots;
  slots.push_back(MakeSlot<Game::Economy::Data::EconomySlot>());
  slots.push_back(MakeSlot<Game::Merge::Data::MergeSlot>());
  slots.push_back(MakeSlot<Game::Battle::Data::BattleSlot>());
  slots.push_back(MakeSlot<Game::Tycoon::Data::TycoonSlot>());
  slots.push_back(MakeSlot<Game::Data::ProgressSlot>());
  slots.push_back(MakeSlot<Game::Tutorial::Data::TutorialSlot>());
  std::vector<std::string> names;
  for (const auto& slot : slots) names.push_back(NameUtility::UnifyTypeName(slot->TypeName()));
  EXPECT_EQ(names, (std::vector<std::string>{"Economy", "Merge", "Battle", "Tycoon", "Progress", "Tutorial"}));
  for (const auto& slot : slots) EXPECT_EQ(slot->DirtyBits(), 0) << slot->TypeName();
}

}  // namespace
