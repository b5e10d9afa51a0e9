/*
 * Pins down the saved form of the battle slot and the rules for marking it as changed. Some tests
 * write a slot as JSON, compare the whole text and read it back; others change the slot and look
 * at its dirty bits. The bits are cleared just before the change in question, so that a set bit
 * must come from that change. Entries handed out by the slot stay connected to it, and writing
 * through them marks it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UpgradeType.h"
#include "Game/Data/SlotFiles.h"

namespace BattleSlotTests {

using Game::Battle::Data::BattleEntityState;
using Game::Battle::Data::BattleSlot;
using Game::Battle::Data::CollectionData;
using Game::Battle::Data::UpgradeType;
using Quillfern::Persistence::MakeSlot;

// The enumeration value is the key in the saved file, so renumbering UpgradeType would attach
// saved levels to other upgrades.
int Key(UpgradeType type) { return static_cast<int>(type); }

class BattleFile : public GameDataTesting::SlotFiles {};

// Empty collections are written out, not left out of the file.
TEST_F(BattleFile, NewSlotHoldsNoProgress) {
  EXPECT_EQ(Write(*MakeSlot<BattleSlot>()),
            "{\n"
            "  \"Entities\": [],\n"
            "  \"EntityUpgrades\": {},\n"
            "  \"CollectionDataList\": [],\n"
            "  \"#\": 0\n"
            "}");
}

TEST_F(BattleFile, UpgradesKindsAndEntitiesReadBack) {
  auto slot = MakeSlot<BattleSlot>();
  auto slime = std::make_shared<BattleEntityState>("Slime", 3);
  slime->SetPosition(2, 0);
  slime->Health = 12.5f;
  slime->BuffCharge = 0.1f;
  slot->Entities.Add(slime);
  *slot->EntityUpgrades.Get(Key(UpgradeType::MergeLimit), true) = 2;
  *slot->EntityUpgrades.Get(Key(UpgradeType::Attack), true) = 1;
  slot->AddCollection("Spider", 2);
  slot->AddCollection("Slime", 0);
  const std::string bytes = Write(*slot);
  // Upgrade keys keep the order in which they were created, so "4" stands before "1". The float
  // 0.1f is written as 0.1 and must read back as exactly the same float.
  EXPECT_EQ(bytes,
            "{\n"
            "  \"Entities\": [\n"
            "    {\n"
            "      \"Id\": \"Slime\",\n"
            "      \"Level\": 3,\n"
            "      \"X\": 2,\n"
            "      \"Y\": 0,\n"
            "      \"Rotation\": 0,\n"
            "      \"Health\": 12.5,\n"
            "      \"BuffCharge\": 0.1\n"
            "    }\n"
            "  ],\n"
            "  \"EntityUpgrades\": {\n"
            "    \"4\": 2,\n"
            "    \"1\": 1\n"
            "  },\n"
            "  \"CollectionDataList\": [\n"
            "    {\n"
            "      \"Collection\": \"Spider\",\n"
            "      \"Level\": 2\n"
            "    },\n"
            "    {\n"
            "      \"Collection\": \"Slime\",\n"
            "      \"Level\": 0\n"
            "    }\n"
            "  ],\n"
            "  \"#\": 0\n"
            "}");
  ExpectBothFormsReadBack(*slot);

  auto read = Read<BattleSlot>(bytes);
  ASSERT_EQ(read->Entities.Count(), 1);
  EXPECT_EQ(read->Entities[0]->Health, 12.5f);
  EXPECT_EQ(read->Entities[0]->BuffCharge, 0.1f);
  // Starts at a value no level has, so the check below proves that the lookup wrote it.
  int level = -1;
  EXPECT_TRUE(read->TryGetCollectionLevel("Spider", level));
  EXPECT_EQ(level, 2);
  // The party-limit level read from the file is the object its owner keeps; raising it after a
  // restart must still reach the file.
  read->UnsetDirty(0);
  auto partyLimit = read->EntityUpgrades.Get(Key(UpgradeType::MergeLimit), false);
  ASSERT_NE(partyLimit, nullptr);
  EXPECT_EQ(partyLimit->Value(), 2);
  *partyLimit = 3;
  EXPECT_TRUE(read->IsDirty(0));
}

TEST_F(BattleFile, KindsAreAddedOnceAndLevelledUpWithTheirEvent) {
  auto slot = MakeSlot<BattleSlot>();
  slot->AddCollection("Spider", 0);
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
  slot->UnsetDirty(0);
  // A second add is refused with an error: the entry is not duplicated and the slot is not marked.
  slot->AddCollection("Spider", 5);
  EXPECT_EQ(errors, std::vector<std::string>{"Collection Spider already used in Data"});
  EXPECT_FALSE(slot->IsDirty(0));
  ASSERT_EQ(slot->CollectionDataList.size(), 1u);

  std::vector<int> heard;
  // The listener gets the record after the change, so it hears 1 when level 0 is raised. The
  // upgrade states' event is different: it comes before the new value.
  slot->CollectionDataList[0]->OnLevelChangedEvent().Add([&](const CollectionData& data) { heard.push_back(data.Level); });
  slot->LevelUpCollection("Spider");
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_TRUE(slot->IsDirty(0));
  int level = -1;
  EXPECT_TRUE(slot->TryGetCollectionLevel("Spider", level));
  EXPECT_EQ(level, 1);

  errors.clear();
  slot->UnsetDirty(0);
  slot->LevelUpCollection("Imp");
  EXPECT_EQ(errors, std::vector<std::string>{"Collection Imp not found in Data"});
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_FALSE(slot->IsDirty(0));
  EXPECT_FALSE(slot->TryGetCollectionLevel("Imp", level));
  // A failed lookup still writes to its output: the 1 from the earlier lookup becomes 0.
  EXPECT_EQ(level, 0);
}

TEST(BattleSlotRules, AnUpgradeLevelCreatedByItsOwnerMarksTheSlotWhenRaised) {
  auto slot = MakeSlot<BattleSlot>();
  auto hitPoints = slot->EntityUpgrades.Get(Key(UpgradeType::HitPoints), true);
  EXPECT_EQ(hitPoints->Value(), 0);
  // Cleared after the entry is created, so the mark below comes from the assignment through the
  // entry the owner holds.
  slot->UnsetDirty(0);
  *hitPoints = 1;
  EXPECT_TRUE(slot->IsDirty(0));
}

TEST(BattleSlotRules, ResetEmptiesEverythingAndMarksTheSlot) {
  auto slot = MakeSlot<BattleSlot>();
  slot->Entities.Add(std::make_shared<BattleEntityState>("Imp", 1));
  // The returned entry is not needed; the call only puts something in the map for the reset to
  // remove.
  slot->EntityUpgrades.Get(Key(UpgradeType::MergeLimit), true);
  slot->AddCollection("Imp", 1);
  slot->UnsetDirty(0);
  slot->ResetData();
  EXPECT_EQ(slot->Entities.Count(), 0);
  EXPECT_EQ(slot->EntityUpgrades.Count(), 0);
  EXPECT_TRUE(slot->CollectionDataList.empty());
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
}

}  // namespace
