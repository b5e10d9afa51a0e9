/*
 * Checks the tutorial slot from two sides: the exact text it is saved as, and the dirty marks its
 * operations leave. The file tests write a slot through the fixture and compare the whole text,
 * then read progress back from it. The rule tests need no file and look at the slot in memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game/Data/SlotFiles.h"
#include "Game/Tutorial/Data/TutorialSlot.h"

namespace TutorialSlotTests {

using Game::Tutorial::Data::TutorialSlot;
using Quillfern::Persistence::MakeSlot;

class TutorialFile : public GameDataTesting::SlotFiles {};

// The whole text is compared, so a renamed or reordered key fails here, as does a change in the
// capitals of isMerged.
TEST_F(TutorialFile, NewSlotStartsAtTheFirstScenario) {
  EXPECT_EQ(Write(*MakeSlot<TutorialSlot>()),
            "{\n"
            "  \"IsTutorialCompleted\": false,\n"
            "  \"TutorialStep\": 0,\n"
            "  \"isMerged\": false,\n"
            "  \"#\": 0\n"
            "}");
}

TEST_F(TutorialFile, ProgressReadsBack) {
  auto slot = MakeSlot<TutorialSlot>();
  for (int i = 0; i < 4; ++i) slot->IncTutorialStep();
  slot->SetMerged();
  // Completing sets only the flag: the step stays at the 4 reached by the increments.
  slot->CompleteTutorial();
  const std::string bytes = Write(*slot);
  EXPECT_EQ(bytes,
            "{\n"
            "  \"IsTutorialCompleted\": true,\n"
            "  \"TutorialStep\": 4,\n"
            "  \"isMerged\": true,\n"
            "  \"#\": 0\n"
            "}");
  ExpectBothFormsReadBack(*slot);
  auto read = Read<TutorialSlot>(bytes);
  EXPECT_TRUE(read->IsTutorialCompleted);
  EXPECT_EQ(read->TutorialStep, 4);
  EXPECT_TRUE(read->IsMerged());
}

// The members are plain, so each operation must mark the slot itself or the step is lost.
TEST(TutorialSlotRules, EveryOperationMarksTheSlot) {
  // Done confirms that the operation took effect, so marking the slot without changing it fails as
  // well.
  struct Case {
    const char* Name;
    std::function<void(TutorialSlot&)> Operation;
    std::function<bool(const TutorialSlot&)> Done;
  };
  const Case cases[] = {
      {"IncTutorialStep", [](TutorialSlot& s) { s.IncTutorialStep(); }, [](const TutorialSlot& s) { return s.TutorialStep == 1; }},
      {"CompleteTutorial", [](TutorialSlot& s) { s.CompleteTutorial(); },
       [](const TutorialSlot& s) { return s.IsTutorialCompleted; }},
      {"SetMerged", [](TutorialSlot& s) { s.SetMerged(); }, [](const TutorialSlot& s) { return s.IsMerged(); }},
  };
  for (const Case& c : cases) {
    // A new slot for each case keeps the values and marks of one operation from satisfying the
    // check of the next.
    auto slot = MakeSlot<TutorialSlot>();
    c.Operation(*slot);
    EXPECT_TRUE(c.Done(*slot)) << c.Name;
    EXPECT_EQ(slot->DirtyBits(), 0xFF) << c.Name;
  }
}

TEST(TutorialSlotRules, ResetStartsTheTutorialAgain) {
  auto slot = MakeSlot<TutorialSlot>();
  slot->IncTutorialStep();
  slot->SetMerged();
  slot->CompleteTutorial();
  // The operations above have already marked the slot. Clearing bit 0 first means the last check
  // can pass only if ResetData marks it again.
  slot->UnsetDirty(0);
  slot->ResetData();
  EXPECT_FALSE(slot->IsTutorialCompleted);
  EXPECT_EQ(slot->TutorialStep, 0);
  EXPECT_FALSE(slot->IsMerged());
  EXPECT_TRUE(slot->IsDirty(0));
}

}  // namespace
