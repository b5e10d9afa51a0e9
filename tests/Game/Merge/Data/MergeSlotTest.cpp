/*
 * Pins the exact text a merge slot is written as, and how the slot tracks changes. The file tests
 * write a slot through the fixture and compare every character, so a renamed, added or reordered
 * field fails here. The last test needs no file and looks only at the dirty bits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/Data/SlotFiles.h"
#include "Game/Merge/Data/MergeSlot.h"

namespace MergeSlotTests {

using Game::Merge::Data::MergeEntityState;
using Game::Merge::Data::MergeSlot;
using Quillfern::Persistence::MakeSlot;

class MergeFile : public GameDataTesting::SlotFiles {};

TEST_F(MergeFile, NewSlotHoldsNoEntities) {
  EXPECT_EQ(Write(*MakeSlot<MergeSlot>()),
            "{\n"
            "  \"Entities\": [],\n"
            "  \"#\": 0\n"
            "}");
}

TEST_F(MergeFile, EntityReadsBackWithItsCellAndFacing) {
  auto slot = MakeSlot<MergeSlot>();
  auto spider = std::make_shared<MergeEntityState>("Spider", 2);
  // The arguments are X and then Y, as the written text shows.
  spider->SetPosition(1, 3);
  spider->SetRotation(90);
  slot->Entities.Add(spider);
  const std::string bytes = Write(*slot);
  EXPECT_EQ(bytes,
            "{\n"
            "  \"Entities\": [\n"
            "    {\n"
            "      \"Id\": \"Spider\",\n"
            "      \"Level\": 2,\n"
            "      \"X\": 1,\n"
            "      \"Y\": 3,\n"
            "      \"Rotation\": 90\n"
            "    }\n"
            "  ],\n"
            "  \"#\": 0\n"
            "}");
  ExpectBothFormsReadBack(*slot);

  auto read = Read<MergeSlot>(bytes);
  ASSERT_EQ(read->Entities.Count(), 1);
  const MergeEntityState& entity = *read->Entities[0];
  EXPECT_EQ(entity.Id(), "Spider");
  EXPECT_EQ(entity.Level.Value(), 2);
  EXPECT_EQ(entity.X(), 1);
  EXPECT_EQ(entity.Y(), 3);
  EXPECT_EQ(entity.Rotation(), 90);
}

TEST(MergeSlotRules, EntityListChangesMarkTheSlotAndResetLeavesTheList) {
  auto slot = MakeSlot<MergeSlot>();
  slot->Entities.Add(std::make_shared<MergeEntityState>("Slime", 1));
  EXPECT_TRUE(slot->IsDirty(0));
  // Cleared first, so that bit 0 in the full mask below can only come from ResetData.
  slot->UnsetDirty(0);
  slot->ResetData();
  // All eight bits are set although the list itself was kept.
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
  EXPECT_EQ(slot->Entities.Count(), 1);
}

}  // namespace
