/*
 * Checks how a slot tracks unsaved changes and how it prints itself. Eight dirty bits stand for
 * eight channels, and a change to a reactive member sets them all through a listener, while each
 * bit is cleared on its own. The text tests compare the printed form of the saved members.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Quillfern/Persistence/SlotBase.h"
#include "TestSlots.h"

namespace {

using PersistenceTest::MergeSlot;
using PersistenceTest::ProgressSlot;
using PersistenceTest::TutorialSlot;
using Quillfern::Persistence::MakeSlot;

TEST(DirtyBits, SetAllThenClearOneLeavesTheOthers) {
  auto slot = MakeSlot<ProgressSlot>();
  EXPECT_EQ(slot->DirtyBits(), 0);
  slot->SetDirty();
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
  slot->UnsetDirty(0);
  EXPECT_FALSE(slot->IsDirty(0));
  for (int bit = 1; bit < 8; ++bit) EXPECT_TRUE(slot->IsDirty(bit)) << bit;
  slot->SetDirty(0);
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
}

TEST(DirtyBits, IndexOutsideTheEightChannelsIsRejected) {
  auto slot = MakeSlot<ProgressSlot>();
  EXPECT_THROW(slot->SetDirty(8), std::out_of_range);
  EXPECT_THROW(slot->IsDirty(-1), std::out_of_range);
}

// CurrentLocation is a plain member, so assigning it leaves the bits at 0, and code that changes
// such a member has to call SetDirty itself. CurrentWave and the Cells list report their own
// changes.
TEST(DirtyBits, ReactiveMembersMarkEveryChannelPlainOnesDoNot) {
  auto slot = MakeSlot<ProgressSlot>();
  slot->CurrentLocation = 5;
  EXPECT_EQ(slot->DirtyBits(), 0);
  slot->CurrentWave = 3;
  EXPECT_EQ(slot->DirtyBits(), 0xFF);

  auto merge = MakeSlot<MergeSlot>();
  merge->Cells.Add(4);
  EXPECT_EQ(merge->DirtyBits(), 0xFF);
}

// Neither the factory nor MakeSlot: the slot wires itself as it is made.
TEST(DirtyBits, ASlotMadeOutsideTheFactoryMarksItselfDirty) {
  ProgressSlot progress;
  progress.CurrentWave = 3;
  EXPECT_EQ(progress.DirtyBits(), 0xFF);
  auto merge = std::make_unique<MergeSlot>();
  merge->Cells.Add(4);
  EXPECT_EQ(merge->DirtyBits(), 0xFF);
  merge->ListenReactiveMembers(true);  // as the factory does: still one listener
  EXPECT_EQ(merge->Cells.OnChanged().Count(), 1);
}

TEST(DirtyBits, ResubscribingLeavesOneListenerPerMember) {
  auto slot = MakeSlot<ProgressSlot>();
  slot->Resubscribe();
  slot->Resubscribe();
  EXPECT_EQ(slot->CurrentWave.OnChanged().Count(), 1);
  // With a single listener per member, one removal is enough to silence the slot, so the
  // assignment below leaves the bits at 0.
  slot->ListenReactiveMembers(false);
  slot->CurrentWave = 1;
  EXPECT_EQ(slot->DirtyBits(), 0);
}

TEST(SlotText, NamesTypeKeyAndSavedMembers) {
  auto slot = MakeSlot<ProgressSlot>();
  slot->Name = "Progress";
  slot->IsFirstStart = false;
  slot->CurrentLocation = 2;
  slot->CurrentWave = 3;
  // The whole text is compared, so adding, renaming or reordering a saved member changes this
  // expectation.
  EXPECT_EQ(slot->ToString(),
            "ProgressSlot:Progress={IsFirstStart=False;CurrentLocation=2;CurrentWave=3;WaveAttemptsCount=0;"
            "BattleCount=0;#=0}");
}

TEST(SlotText, ShowsAnAbsentValueAsNull) {
  auto slot = MakeSlot<TutorialSlot>();
  slot->Name = "Tutorial";
  // The first 28 characters end right after Step=, which shows that Step is printed first without
  // fixing the members after it.
  EXPECT_EQ(slot->ToString().substr(0, 28), "TutorialSlot:Tutorial={Step=");
  EXPECT_NE(slot->ToString().find("Step=null;"), std::string::npos);
}

}  // namespace
