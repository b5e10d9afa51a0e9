/*
 * Checks how a slot's key and full name are derived from its type name, with tables of cases for
 * building names and plain tests for splitting them and for reading the name of a C++ type.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSlots.h"
#include "Quillfern/Persistence/NameUtility.h"

namespace {

using Quillfern::Persistence::NameUtility;

struct SlotKeyCase {
  std::string TypeName;
  std::string Name;
  std::string Key;
};

class SlotKey : public testing::TestWithParam<SlotKeyCase> {};

TEST_P(SlotKey, IsTheUnifiedTypeNameUnlessANameIsGiven) {
  EXPECT_EQ(NameUtility::UnifySlot(GetParam().TypeName, GetParam().Name), GetParam().Key);
}

// A name of only spaces and tabs counts as none, so the key falls back to the type name without
// Slot. SlotMachineSlot gives Machine, so Slot goes from the front as well as the end, and the
// bare type Slot leaves an empty key.
INSTANTIATE_TEST_SUITE_P(Cases, SlotKey,
                         testing::Values(SlotKeyCase{"EconomySlot", "", "Economy"},
                                         SlotKeyCase{"EconomySlot", "  \t", "Economy"},
                                         SlotKeyCase{"EconomySlot", "Home", "Home"},
                                         SlotKeyCase{"SlotMachineSlot", "", "Machine"},
                                         SlotKeyCase{"Slot", "", ""}));

struct FullNameCase {
  std::string SlotName;
  std::string FullName;
};

class FullName : public testing::TestWithParam<FullNameCase> {};

TEST_P(FullName, JoinsTypeAndSlotNameWhenTheyDiffer) {
  EXPECT_EQ(NameUtility::GetFullName("EconomySlot", GetParam().SlotName, "_"), GetParam().FullName);
}

// The slot name is compared with the unified type name, case included: Economy collapses to one
// word, while economy is joined as Economy_economy.
INSTANTIATE_TEST_SUITE_P(Cases, FullName,
                         testing::Values(FullNameCase{"Economy", "Economy"}, FullNameCase{"Home", "Economy_Home"},
                                         FullNameCase{"economy", "Economy_economy"}));

TEST(SeparateFullName, SplitsAtTheFirstSeparator) {
  std::string type;
  std::string slot;
  EXPECT_TRUE(NameUtility::SeparateFullName("Economy_Home_2", "_", type, slot));
  EXPECT_EQ(type, "Economy");
  EXPECT_EQ(slot, "Home_2");
  // Without a separator the call returns false yet still fills both outputs with the whole text,
  // replacing the Home_2 left by the call before.
  EXPECT_FALSE(NameUtility::SeparateFullName("Economy", "_", type, slot));
  EXPECT_EQ(type, "Economy");
  EXPECT_EQ(slot, "Economy");
}

TEST(SlotTypeName, IsTheTypesOwnNameWithoutNamespaces) {
  EXPECT_EQ(NameUtility::TypeName<PersistenceTest::ProgressSlot>(), "ProgressSlot");
  EXPECT_EQ(NameUtility::UnifyTypeName<PersistenceTest::ProgressSlot>(), "Progress");
}

}  // namespace
