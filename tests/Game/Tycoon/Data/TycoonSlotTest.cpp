/*
 * Checks the exact saved text of a tycoon slot, how it reads back, and when a change marks it
 * dirty. The slot tests fill the building and worker lists, write them out and compare the whole
 * string, so field order, indentation and number format are part of what is held fixed. Lists that
 * were never made and lists that are empty are told apart throughout. The remaining tests work on
 * records in memory, and those built on the log fixture also compare the captured errors, which
 * separates a quiet failure from a reported one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/SlotFiles.h"
#include "Game/Tycoon/Data/TycoonSlot.h"

namespace TycoonSlotTests {

using Game::Tycoon::Data::BuildingData;
using Game::Tycoon::Data::TycoonSlot;
using Game::Tycoon::Data::UpgradeData;
using Game::Tycoon::Data::WorkerData;
using Quillfern::Persistence::MakeSlot;

// The one upgrade track takes its id from the building, so "Sawmill" carries "SawmillTrack", the
// id expected in the saved text below.
std::shared_ptr<BuildingData> Building(const std::string& id, int rank, int level) {
  auto building = std::make_shared<BuildingData>(id);
  building->Rank = rank;
  building->Upgrades.Add(std::make_shared<UpgradeData>(id + "Track", level));
  return building;
}

class TycoonFile : public GameDataTesting::SlotFiles {};

TEST_F(TycoonFile, NewSlotLeavesOutTheListsItHasNotMadeYet) {
  const std::string bytes = Write(*MakeSlot<TycoonSlot>());
  EXPECT_EQ(bytes,
            "{\n"
            "  \"Buildings\": {},\n"
            "  \"Workers\": {},\n"
            "  \"#\": 0\n"
            "}");
  auto read = Read<TycoonSlot>(bytes);
  // A list missing from the file has to stay unmade after reading; turning it into an empty one
  // would change the next save from {} to a "Workers": [] entry.
  EXPECT_FALSE(read->Buildings.Buildings.HasValue());
  EXPECT_FALSE(read->Workers.Workers.HasValue());
}

TEST_F(TycoonFile, OneBuiltBuildingWithItsWorkerReadsBack) {
  auto slot = MakeSlot<TycoonSlot>();
  slot->Buildings.SetDefault({Building("Sawmill", 1, 2)});
  slot->Workers.AddWorker(1);
  // Assigning takes a worker who is free, so the worker has to be added first.
  ASSERT_TRUE(slot->Workers.TrySetWorkerOnBuilding("Sawmill"));
  const std::string bytes = Write(*slot);
  EXPECT_EQ(bytes,
            "{\n"
            "  \"Buildings\": {\n"
            "    \"Buildings\": [\n"
            "      {\n"
            "        \"Id\": \"Sawmill\",\n"
            "        \"Rank\": 1,\n"
            "        \"RankProgress\": 0.0,\n"
            "        \"Upgrades\": [\n"
            "          {\n"
            "            \"Id\": \"SawmillTrack\",\n"
            "            \"Level\": 2\n"
            "          }\n"
            "        ]\n"
            "      }\n"
            "    ]\n"
            "  },\n"
            "  \"Workers\": {\n"
            "    \"Workers\": [\n"
            "      {\n"
            "        \"Index\": 1,\n"
            "        \"BuildingId\": \"Sawmill\"\n"
            "      }\n"
            "    ]\n"
            "  },\n"
            "  \"#\": 0\n"
            "}");
  ExpectBothFormsReadBack(*slot);

  auto read = Read<TycoonSlot>(bytes);
  std::shared_ptr<BuildingData> sawmill;
  ASSERT_TRUE(read->Buildings.TryGetBuildingData("Sawmill", sawmill));
  EXPECT_EQ(sawmill->Rank, 1);
  ASSERT_EQ(sawmill->Upgrades.Count(), 1);
  EXPECT_EQ(sawmill->Upgrades[0]->Level, 2);
  EXPECT_EQ(read->Workers.GetWorkersCountOnBuilding("Sawmill"), 1);
  // The variable still holds the record found above, so the null check after this shows that a
  // failed lookup also clears its output.
  EXPECT_FALSE(read->Buildings.TryGetBuildingData("Mine", sawmill));
  EXPECT_EQ(sawmill, nullptr);
}

// The lists are replaced (made on first use, reset, refilled, read from a file); a record
// added to whichever list is held must still mark the slot, or a bought worker is not saved.
TEST_F(TycoonFile, AddingARecordMarksTheSlotWhicheverListIsHeld) {
  struct Case {
    const char* Name;
    std::function<std::unique_ptr<TycoonSlot>()> Make;
    std::function<void(TycoonSlot&)> Add;
  };
  // The temporary slot lives until the end of this full expression, long enough for Write to read
  // through the pointer.
  const std::string saved = Write(*[] {
    auto slot = MakeSlot<TycoonSlot>();
    slot->Buildings.SetDefault({Building("Sawmill", 0, 0)});
    slot->Workers.AddWorker(1);
    return slot;
  }());
  const auto fresh = [] { return MakeSlot<TycoonSlot>(); };
  // Both lists are filled before the reset, so the cases using this slot add to the lists that
  // took the place of existing ones.
  const auto reset = [] {
    auto slot = MakeSlot<TycoonSlot>();
    slot->Workers.AddWorker(1);
    slot->Buildings.SetDefault({Building("Sawmill", 0, 0)});
    slot->ResetData();
    return slot;
  };
  const auto loaded = [&] { return Read<TycoonSlot>(saved); };
  // The next index follows the count: the loaded slot already holds worker 1, so the new one gets
  // index 2.
  const auto addWorker = [](TycoonSlot& slot) { slot.Workers.AddWorker(slot.Workers.Workers.Count() + 1); };
  const auto addBuilding = [](TycoonSlot& slot) {
    slot.Buildings.Buildings.GetOrCreate().Add(Building("Mine", 0, 0));
  };
  const Case cases[] = {
      {"first worker of a new slot", fresh, addWorker},
      {"first building list of a new slot", fresh, [](TycoonSlot& s) { s.Buildings.SetDefault({}); }},
      {"worker after a reset", reset, addWorker},
      {"building after a reset", reset, addBuilding},
      {"worker after loading", loaded, addWorker},
      {"building after loading", loaded, addBuilding},
  };
  for (const Case& c : cases) {
    auto slot = c.Make();
    // Bit 0 is cleared only after the slot is made, so a mark left by the setup cannot pass for
    // the one the added record must set.
    slot->UnsetDirty(0);
    c.Add(*slot);
    EXPECT_TRUE(slot->IsDirty(0)) << c.Name;
  }
}

TEST_F(TycoonFile, ResetLeavesEmptyListsAndMarksTheSlot) {
  auto slot = MakeSlot<TycoonSlot>();
  slot->Buildings.SetDefault({Building("Sawmill", 2, 1)});
  slot->Workers.AddWorker(1);
  // Keeps hold of the list from before the reset, to tell a replaced list from one emptied in
  // place.
  auto oldBuildings = slot->Buildings.Buildings.Get();
  slot->UnsetDirty(0);
  slot->ResetData();
  // A reset marks all eight low bits, not just the bit 0 that the other tests look at.
  EXPECT_EQ(slot->DirtyBits(), 0xFF);
  // Still one record: the reset put a new list in the slot and left the old one as it was.
  EXPECT_EQ(oldBuildings->Count(), 1);
  EXPECT_EQ(Write(*slot),
            "{\n"
            "  \"Buildings\": {\n"
            "    \"Buildings\": []\n"
            "  },\n"
            "  \"Workers\": {\n"
            "    \"Workers\": []\n"
            "  },\n"
            "  \"#\": 0\n"
            "}");
  // The old list is let go: what a stale holder does to it is no change of the slot.
  slot->UnsetDirty(0);
  oldBuildings->Add(Building("Mine", 0, 0));
  EXPECT_FALSE(slot->IsDirty(0));
}

// Progress below 0 is stored as 0, and reaching 1 raises the rank, returns progress to 0 and tells
// listeners the new rank. Anything past 1 is dropped: 1.5 gives rank 1 with progress 0, not 0.5.
// NaN counts as no progress.
TEST(BuildingRecord, RankUpProgressIsClampedAndCompletesAtOne) {
  struct Case {
    float Progress;
    int Rank;
    float Stored;
    std::vector<int> Heard;
  };
  const Case cases[] = {
      {-0.5f, 0, 0.0f, {}},  {0.0f, 0, 0.0f, {}},   {0.4f, 0, 0.4f, {}},
      {1.0f, 1, 0.0f, {1}},  {1.5f, 1, 0.0f, {1}},  {std::numeric_limits<float>::quiet_NaN(), 0, 0.0f, {}},
  };
  for (const Case& c : cases) {
    BuildingData building("Sawmill");
    std::vector<int> heard;
    building.OnRankChangedEvent().Add([&](int rank) { heard.push_back(rank); });
    building.SetRankUpProgress(c.Progress);
    EXPECT_EQ(building.Rank, c.Rank) << c.Progress;
    // NaN never compares equal, not even to itself, so a stored NaN would fail here.
    EXPECT_EQ(building.RankProgress, c.Stored) << c.Progress;
    EXPECT_EQ(heard, c.Heard) << c.Progress;
  }
}

TEST(BuildingRecord, ConstructionStateFollowsRankAndProgress) {
  BuildingData building("Sawmill");
  // Written straight to the field, which leaves out the clamping and rank-up of SetRankUpProgress.
  // At rank 0 a part-way value means the building is still going up.
  building.RankProgress = 0.5f;
  EXPECT_TRUE(building.IsConstructionInProgress());
  EXPECT_FALSE(building.IsConstructed());
  building.IncRank();
  EXPECT_TRUE(building.IsConstructed());
  EXPECT_FALSE(building.IsConstructionInProgress());
  // The 0.5 set earlier must not show up as a rank-up under way once the rank has been raised.
  EXPECT_FALSE(building.IsRankUpInProcessing());
}

class TycoonRecordLog : public GameDataTesting::SlotFiles {};

TEST_F(TycoonRecordLog, UpgradeTracksAreFoundByIdAndTheirAbsenceIsReported) {
  BuildingData building("Sawmill");
  EXPECT_FALSE(building.TryUpgradeLevelUp("wood"));
  EXPECT_EQ(errors, std::vector<std::string>{"HasUpgrades(): You has no upgrades!"});
  // Emptied so that the last check covers only the calls made once a track exists; from then on an
  // unknown id fails without an error.
  errors.clear();
  building.Upgrades.Add(std::make_shared<UpgradeData>("wood"));
  EXPECT_FALSE(building.TryUpgradeLevelUp("stone"));
  EXPECT_TRUE(building.TryUpgradeLevelUp("wood"));
  EXPECT_EQ(building.Upgrades[0]->Level, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TycoonRecordLog, WithoutWorkersTheLookupsReportAndFail) {
  auto slot = MakeSlot<TycoonSlot>();
  auto& workers = slot->Workers;
  EXPECT_FALSE(workers.HasFreeWorker());
  // Asking whether anyone is free is quiet even with no list. Each of the four calls after it logs
  // the same error once, which makes up the four expected below.
  EXPECT_TRUE(errors.empty());
  std::shared_ptr<WorkerData> worker;
  EXPECT_FALSE(workers.TryGetFreeWorker(worker));
  EXPECT_EQ(workers.GetWorkersCount(), 0);
  EXPECT_EQ(workers.GetWorkersCountOnBuilding("Sawmill"), 0);
  EXPECT_FALSE(workers.TrySetWorkerOnBuilding("Sawmill"));
  EXPECT_EQ(errors, std::vector<std::string>(4, "HasWorkers(): You has no workers!"));
  // Failed lookups must not make the list as a side effect, or a slot that was only queried would
  // save differently from a new one.
  EXPECT_FALSE(workers.Workers.HasValue());
}

TEST_F(TycoonRecordLog, WorkersAreAssignedAndFreedFirstComeFirstServed) {
  auto slot = MakeSlot<TycoonSlot>();
  auto& workers = slot->Workers;
  workers.AddWorker(1);
  workers.AddWorker(2);
  EXPECT_TRUE(workers.TrySetWorkerOnBuilding("Sawmill"));
  EXPECT_TRUE(workers.TrySetWorkerOnBuilding("Sawmill"));
  EXPECT_FALSE(workers.HasFreeWorker());
  // Both workers are taken, so this fails, but without an error: the log is for a missing list,
  // not for a busy one.
  EXPECT_FALSE(workers.TrySetWorkerOnBuilding("Mine"));
  EXPECT_EQ(workers.GetWorkersCountOnBuilding("Sawmill"), 2);
  EXPECT_EQ(workers.GetWorkersCount(), 2);

  EXPECT_TRUE(workers.TryRemoveWorkerOnBuilding("Sawmill"));
  std::shared_ptr<WorkerData> free;
  ASSERT_TRUE(workers.TryGetFreeWorker(free));
  // Worker 1 was added first and is the one let go, while worker 2 stays at the Sawmill.
  EXPECT_EQ(free->Index, 1);
  EXPECT_EQ(workers.GetWorkersCountOnBuilding("Sawmill"), 1);
  EXPECT_FALSE(workers.TryRemoveWorkerOnBuilding("Mine"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
