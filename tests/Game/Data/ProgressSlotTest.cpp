/*
 * Checks the progress slot from two sides: the exact text it is saved as and read back from, and
 * how its counters reset one another and mark the slot dirty. Each test makes its own slot with
 * MakeSlot, so the expected numbers start from a new slot's defaults and no test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Log/Logger.h"
#include "Game/Data/ProgressSlot.h"
#include "Quillfern/Persistence/JsonSlotSerializer.h"

namespace {

using Game::Data::ProgressSlot;
using Quillfern::Persistence::MakeSlot;

class ProgressFile : public testing::Test {
 protected:
  ProgressFile() : serializer("progress-test-secret", Quillfern::Persistence::SlotCipher::Block{}, logger) {}
  // Must stay declared before serializer: members are built in declaration order, and the
  // serializer's constructor is passed this logger.
  Engine::Logger logger;
  Quillfern::Persistence::JsonSlotSerializer serializer;
};

TEST_F(ProgressFile, PlainFormIsEightLinesInMemberOrder) {
  auto slot = MakeSlot<ProgressSlot>();
  slot->IsFirstStart = false;
  slot->CurrentLocation = 2;
  slot->CurrentWave = 3;
  slot->WaveAttemptsCount = 1;
  slot->BattleCount = 7;
  std::string bytes;
  ASSERT_TRUE(serializer.Serialize(*slot, bytes, false));
  // The whole text is compared, so a changed member order, indent or trailing newline fails here.
  EXPECT_EQ(bytes,
            "{\n"
            "  \"IsFirstStart\": false,\n"
            "  \"CurrentLocation\": 2,\n"
            "  \"CurrentWave\": 3,\n"
            "  \"WaveAttemptsCount\": 1,\n"
            "  \"BattleCount\": 7,\n"
            "  \"#\": 0\n"
            "}");

  // A new slot differs from the saved one in all five members, so a read that skipped one would
  // show.
  auto read = MakeSlot<ProgressSlot>();
  ASSERT_TRUE(serializer.Deserialize(bytes, *read, true));
  EXPECT_FALSE(read->IsFirstStart.Value());
  EXPECT_EQ(read->CurrentLocation, 2);
  EXPECT_EQ(read->CurrentWave.Value(), 3);
  EXPECT_EQ(read->WaveAttemptsCount.Value(), 1);
  EXPECT_EQ(read->BattleCount, 7);
}

TEST(ProgressSlotRules, ANewInstallationStartsInLocationOneWaveZero) {
  auto slot = MakeSlot<ProgressSlot>();
  EXPECT_TRUE(slot->IsFirstStart.Value());
  EXPECT_EQ(slot->CurrentLocation, 1);
  EXPECT_EQ(slot->CurrentWave.Value(), 0);
  EXPECT_EQ(slot->WaveAttemptsCount.Value(), 0);
  EXPECT_EQ(slot->BattleCount, 0);
  EXPECT_EQ(slot->DirtyBits(), 0);
}

TEST(ProgressSlotRules, MovingLocationStartsItsFirstWaveAndMarksTheSlot) {
  auto slot = MakeSlot<ProgressSlot>();
  // Leaves wave 1 with 1 attempt, so the zeros expected after the move prove a reset.
  slot->IncWaveAttempts();
  slot->IncCurrentWave();
  slot->IncWaveAttempts();
  // Clears bit 0 so that the mark checked below comes from IncLocation, not the earlier calls.
  slot->UnsetDirty(0);
  slot->IncLocation();
  EXPECT_EQ(slot->CurrentLocation, 2);
  EXPECT_EQ(slot->CurrentWave.Value(), 0);
  EXPECT_EQ(slot->WaveAttemptsCount.Value(), 0);
  EXPECT_TRUE(slot->IsDirty(0));
  slot->SetLocation(5);
  slot->DecLocation();
  EXPECT_EQ(slot->CurrentLocation, 4);
}

TEST(ProgressSlotRules, TheNextWaveClearsTheAttempts) {
  auto slot = MakeSlot<ProgressSlot>();
  for (int i = 0; i < 3; ++i) slot->IncWaveAttempts();
  EXPECT_EQ(slot->WaveAttemptsCount.Value(), 3);
  slot->IncCurrentWave();
  EXPECT_EQ(slot->CurrentWave.Value(), 1);
  EXPECT_EQ(slot->WaveAttemptsCount.Value(), 0);
}

TEST(ProgressSlotRules, PlainCountersMarkTheSlotThemselves) {
  auto slot = MakeSlot<ProgressSlot>();
  slot->IncBattleCount();
  EXPECT_EQ(slot->BattleCount, 1);
  // One increment takes the bits from 0 to all eight set, not just bit 0.
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
  slot->UnsetDirty(0);
  slot->CurrentWave = 4;
  slot->ResetData();
  EXPECT_EQ(slot->CurrentWave.Value(), 0);
  EXPECT_EQ(slot->BattleCount, 0);
  EXPECT_TRUE(slot->IsFirstStart.Value());
  EXPECT_TRUE(slot->IsDirty(0));
}

}  // namespace
