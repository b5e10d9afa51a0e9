/*
 * Feeds tab-separated sheets to the buildings table and checks the records that come out:
 * locations that hold buildings, which in turn hold levels and ranks. A location block is a marker
 * row, a title row that is skipped, and data rows in which buildings sit side by side in
 * fixed-width groups of cells. Most tests parse text directly, while the last two send it through
 * the asset loader and an HTTP fetch to see how faults are reported there. A new parse drops the
 * old records, and a location is kept once its block has been read to the end, so a fault loses
 * the block being read but not the ones before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Net/ScriptedHttpClient.h"
#include "Game/GameComponents.h"
#include "Game/Tycoon/Data/BuildingsInfo.h"
#include "Quillfern/Helpers/Utils/TableText.h"
#include "Support/SceneFixture.h"

namespace BuildingsInfoTests {

using Game::Tycoon::Data::BuildingInfo;
using Game::Tycoon::Data::BuildingsInfo;
using Game::Tycoon::Data::LevelInfo;
using Game::Tycoon::Data::RankInfo;
using Quillfern::Helpers::Utils::SplitTable;

// Two buildings side by side (blocks of 10 cells); the marker row is as wide as the data rows,
// as an exported sheet's is.
constexpr std::string_view TwoLocations =
    "Location\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
    "Id\tTime\tProduct\tUpgradeType\tLevel\tPrice\tAmount\tTime\tRank\tPrice\tId\tTime\tProduct\tUpgradeType\tLevel\tPrice\tAmount\tTime\tRank\tPrice\n"
    "Tavern\t4\tcoin\tTavernUp\t0\tcoin=40\t5\t4\t0\tcoin=40\tSawmill\t6\twood\tSawUp\t0\tcoin=50\t3\t6\t0\tcoin=150\n"
    "\t\t\t\t1\tcoin=60,wood=2\t6\t4\t\t\t\t\t\t\t1\tcoin=70\t4\t6\t\t\n"
    "\t\t\t\t2\t\t8\t3\t1\tcoin=300\t\t\t\t\t2\t\t5\t5\t1\tcoin=400\n"
    "Location\t2\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
    "titles are not read\n"
    "Alchemist\t8\tpotion\tAlcUp\t0\tcoin=900\t3\t8\t0\tcoin=2500\tLibrary\t10\tbook\tLibUp\t0\tcoin=1000\t2\t10\t0\tcoin=3000\n";

class BuildingsTable : public testing::Test {
 protected:
  // Calls OnData directly, so a fault reaches the test as an exception; the loader and the fetch
  // turn it into a logged error.
  void Parse(std::string_view text) { info.OnData(SplitTable(text)); }

  // Declared before info, so the application is up before the table is created and goes down after
  // it.
  Engine::Application app{Engine::ApplicationSettings{}};
  BuildingsInfo info;
};

TEST_F(BuildingsTable, ReadsEachLocationBlockUpToTheNextMarker) {
  Parse(TwoLocations);
  ASSERT_EQ(info.LocationBuildings().size(), 2u);
  const auto& first = info.LocationBuildings()[0];
  EXPECT_EQ(first.Location, 1);
  ASSERT_EQ(first.Buildings.size(), 2u);

  const BuildingInfo& tavern = *first.Buildings[0];
  EXPECT_EQ(tavern.Id, "Tavern");
  // The building's own time is the second cell of its group. Every level has another Time further
  // right, which is why level 2 can read 3 while this stays 4.
  EXPECT_EQ(tavern.Time, 4);
  EXPECT_EQ(tavern.Product, "coin");
  EXPECT_EQ(tavern.UpgradeType, "TavernUp");
  // The second marker ends the first block's data rows: three levels, not five.
  ASSERT_EQ(tavern.Levels.size(), 3u);
  EXPECT_EQ(tavern.Levels[1].Level, 1);
  // The cell "coin=60,wood=2" becomes two entries in the order written.
  ASSERT_EQ(tavern.Levels[1].Price.size(), 2u);
  EXPECT_EQ(tavern.Levels[1].Price[1].Id, "wood");
  EXPECT_EQ(tavern.Levels[1].Price[1].Value, 2.0f);
  EXPECT_EQ(tavern.Levels[2].Amount, 8);
  EXPECT_EQ(tavern.Levels[2].Time, 3);
  // A blank price cell gives an empty list and is not a fault.
  EXPECT_TRUE(tavern.Levels[2].Price.empty());
  // The level number and not the count: three records, numbered 0 to 2.
  EXPECT_EQ(tavern.GetLevelMax(), 2);
  // Ranks only where the rank cells read; RankOnLevel is that row's level.
  ASSERT_EQ(tavern.Ranks.size(), 2u);
  EXPECT_EQ(tavern.Ranks[0].Rank, 0);
  EXPECT_EQ(tavern.Ranks[0].RankOnLevel, 0);
  EXPECT_EQ(tavern.Ranks[0].Price[0].Value, 40.0f);
  EXPECT_EQ(tavern.Ranks[1].Rank, 1);
  // Rank 1 is written on the row of level 2. The row of level 1 has blank rank cells and adds no
  // rank, so a rank's position in the list and its level differ.
  EXPECT_EQ(tavern.Ranks[1].RankOnLevel, 2);
  EXPECT_EQ(tavern.Ranks[1].Price[0].Value, 300.0f);

  const BuildingInfo& sawmill = *first.Buildings[1];
  EXPECT_EQ(sawmill.Id, "Sawmill");
  EXPECT_EQ(sawmill.Product, "wood");
  EXPECT_EQ(sawmill.Levels.size(), 3u);
  EXPECT_EQ(sawmill.Ranks.size(), 2u);

  // This block's title row is a single cell, far narrower than the layout, and still does no harm
  // because titles are skipped.
  const auto& second = info.LocationBuildings()[1];
  EXPECT_EQ(second.Location, 2);
  ASSERT_EQ(second.Buildings.size(), 2u);
  EXPECT_EQ(second.Buildings[1]->Id, "Library");
  EXPECT_EQ(second.Buildings[1]->Levels.size(), 1u);
}

TEST_F(BuildingsTable, LookupsAnswerTheFirstMatchOrNothing) {
  Parse(TwoLocations);
  std::shared_ptr<const BuildingInfo> building;
  ASSERT_TRUE(info.TryGetBuildingInfo(1, "Sawmill", building));
  EXPECT_EQ(building->Product, "wood");
  // Ids match by exact case, and a failed lookup clears the caller's pointer instead of leaving
  // the earlier result in it.
  EXPECT_FALSE(info.TryGetBuildingInfo(1, "sawmill", building));
  EXPECT_EQ(building, nullptr);
  EXPECT_FALSE(info.TryGetBuildingInfo(2, "Sawmill", building));
  EXPECT_FALSE(info.TryGetBuildingInfo(3, "Tavern", building));

  // The failed lookups above left building null, so it has to be fetched again before use.
  ASSERT_TRUE(info.TryGetBuildingInfo(1, "Tavern", building));
  const LevelInfo* level = nullptr;
  ASSERT_TRUE(building->TryGetLevelInfo(2, level));
  EXPECT_EQ(level->Amount, 8);
  // The tavern's levels run from 0 to 2, so 3 finds nothing and nulls the pointer. Ranks behave
  // the same way below.
  EXPECT_FALSE(building->TryGetLevelInfo(3, level));
  EXPECT_EQ(level, nullptr);
  const RankInfo* rank = nullptr;
  ASSERT_TRUE(building->TryGetRankInfo(1, rank));
  EXPECT_EQ(rank->RankOnLevel, 2);
  EXPECT_FALSE(building->TryGetRankInfo(2, rank));
  EXPECT_EQ(rank, nullptr);
}

// A building's records survive a new parse for whoever holds them.
TEST_F(BuildingsTable, HeldRecordsOutliveAReparse) {
  Parse(TwoLocations);
  std::shared_ptr<const BuildingInfo> building;
  ASSERT_TRUE(info.TryGetBuildingInfo(1, "Tavern", building));
  // One building in a single group of ten cells; the "-" row stands where the titles would be. The
  // parse drops the table's own hold on the tavern, and the shared pointer keeps that record
  // alive.
  Parse("Location\t7\t\t\t\t\t\t\t\t\n-\nMill\t1\tcoin\tUp\t0\tcoin=1\t1\t1\t0\tcoin=1\n");
  ASSERT_EQ(info.LocationBuildings().size(), 1u);
  EXPECT_EQ(info.LocationBuildings()[0].Location, 7);
  EXPECT_EQ(building->Id, "Tavern");
  EXPECT_EQ(building->Levels.size(), 3u);
}

TEST_F(BuildingsTable, BlankCellsGiveZeroLevelsAndNoRank) {
  // In the second data row the mill has rank 2 with a blank price, and in the third only the
  // farm's cells are filled.
  Parse("Location\t1\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
        "-\n"
        "Mill\t2\tcoin\tUp\t0\tcoin=1\t1\t1\t0\tcoin=5\tFarm\t2\twood\tUp\t0\tcoin=1\t1\t1\t0\tcoin=5\n"
        "\t\t\t\t1\tcoin=2\t2\t1\t2\t\t\t\t\t\t1\tcoin=2\t2\t1\t\t\n"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t2\tcoin=3\t3\t1\t\t\n");
  ASSERT_EQ(info.LocationBuildings().size(), 1u);
  const BuildingInfo& mill = *info.LocationBuildings()[0].Buildings[0];
  // Its neighbour's level 2 makes the last row a data row for the mill too, and its blank
  // level cells give a Level 0 record: the sheet must fill every building on every row.
  ASSERT_EQ(mill.Levels.size(), 3u);
  EXPECT_EQ(mill.Levels[2].Level, 0);
  // The mill also has a level 1 record, so the maximum follows the last record and not the largest
  // number.
  EXPECT_EQ(mill.GetLevelMax(), 0);
  EXPECT_EQ(info.LocationBuildings()[0].Buildings[1]->GetLevelMax(), 2);
  // Rank 2 without a price makes no rank record.
  ASSERT_EQ(mill.Ranks.size(), 1u);
  EXPECT_EQ(mill.Ranks[0].Rank, 0);
}

// Text for the level cell and the number it should give, where 0 also stands for text that does
// not read as an integer.
struct IntegerCase {
  const char* Cell;
  int Level;
};

TEST_F(BuildingsTable, IntegerCellsReadSignAndDigitsOnly) {
  // Spaces around the number are ignored and one sign is allowed. Decimals, separators, a double
  // sign and a value too large for a 32-bit int give 0 and not a fault.
  const IntegerCase cases[] = {{"7", 7},    {" 12 ", 12}, {"+3", 3},   {"-2", -2}, {"1.0", 0},
                               {"1,000", 0}, {"abc", 0},  {"", 0},     {"+-4", 0}, {"99999999999", 0}};
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.Cell);
    // The cell lands at offset 4 of the mill's group, the level column.
    Parse(std::string("Location\t1\t\t\t\t\t\t\t\t\n-\nMill\t1\tcoin\tUp\t") + c.Cell + "\t\t1\t1\t\t\n");
    ASSERT_EQ(info.LocationBuildings().size(), 1u);
    EXPECT_EQ(info.LocationBuildings()[0].Buildings[0]->Levels[0].Level, c.Level);
  }
}

TEST_F(BuildingsTable, RankCellsFollowTheLevelColumnsLength) {
  // Six level cells, so the rank sits at offset 10 in blocks of 12.
  info.SetBlockLayout(12, 6);
  // Cells 4 to 9 belong to the level, so x and y at 8 and 9 are passed over, and rank 1 with its
  // price is read from 10 and 11. With four level cells, as in the other tables here, offset 8
  // would be taken for the rank.
  Parse("Location\t1\t\t\t\t\t\t\t\t\t\t\n"
        "-\n"
        "Mill\t1\tcoin\tUp\t3\tcoin=1\t1\t1\tx\ty\t1\tcoin=9\n");
  const BuildingInfo& mill = *info.LocationBuildings()[0].Buildings[0];
  ASSERT_EQ(mill.Ranks.size(), 1u);
  EXPECT_EQ(mill.Ranks[0].Rank, 1);
  EXPECT_EQ(mill.Ranks[0].RankOnLevel, 3);
  EXPECT_EQ(mill.Ranks[0].Price[0].Value, 9.0f);
}

TEST_F(BuildingsTable, ATableWithoutMarkersLeavesNoRecords) {
  Parse(TwoLocations);
  // A table with no marker is not a fault: it parses to nothing, and the two locations read before
  // are gone.
  Parse("Id\tTime\nTavern\t4\n");
  EXPECT_TRUE(info.LocationBuildings().empty());
}

struct EndingCase {
  const char* Name;
  std::string Ending;
};

// Exported sheets end in a line feed (one empty last row), sometimes with empty rows of tabs.
TEST_F(BuildingsTable, BlankRowsAtTheEndCloseTheTable) {
  // TwoLocations ends in one line feed; the first case cuts it off and the last two add rows. The
  // rows of tabs have five and two cells, too few for the layout, and pass because they are blank
  // and nothing follows them.
  const EndingCase cases[] = {
      {"no line feed", std::string(TwoLocations.substr(0, TwoLocations.size() - 1))},
      {"line feed", std::string(TwoLocations)},
      {"carriage returns", std::string(TwoLocations) + "\r\n\r\n"},
      {"rows of tabs", std::string(TwoLocations) + "\t\t\t\t\n \t\n"},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_THROW(Parse(c.Ending));
    ASSERT_EQ(info.LocationBuildings().size(), 2u);
    // One level shows that the blank rows made no records; read as data, they would have added
    // levels to this building.
    EXPECT_EQ(info.LocationBuildings()[1].Buildings[0]->Levels.size(), 1u);
  }
}

struct FaultCase {
  const char* Name;
  std::string Text;
  std::size_t LocationsKept;
};

TEST_F(BuildingsTable, RowsTheLayoutCannotReadFault) {
  // Everything before the second marker, which is the complete block of location 1.
  const std::string first(TwoLocations.substr(0, TwoLocations.find("Location\t2")));
  // The count kept depends on where the fault falls. A short row directly after the first block
  // spoils that block and leaves 0, while after the second block it leaves 1. The two marker
  // faults come after both blocks have closed, so 2 stay. A blank line is accepted at the end of a
  // table but not between blocks.
  const FaultCase cases[] = {
      {"short row with content at the end", first + "\t\t\t\t3\tcoin=1\t9\t3\n", 0},
      {"short row in a later block", std::string(TwoLocations) + "\t\t\t\t1\tcoin=1\n", 1},
      {"blank line before the next marker", first + "\n" + std::string(TwoLocations.substr(first.size())), 0},
      {"marker without a number", std::string(TwoLocations) + "Location\n", 2},
      {"marker without a data row", std::string(TwoLocations) + "Location\t3\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n-\n", 2},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW(Parse(c.Text), BuildingsInfo::TableFault);
    // What was finished before the fault stays.
    EXPECT_EQ(info.LocationBuildings().size(), c.LocationsKept);
  }
}

// The shipped file goes through the asset loader, which reports a fault as an error of the
// file and keeps the locations read before it.
TEST(BuildingsAsset, ShippedSheetFaultsAreLoggedWithTheFile) {
  TestSupport::TempDir content;
  content.Write("tables/Tycoon/Good.tsv", TwoLocations);
  // The appended row has six cells where two groups of ten are needed.
  content.Write("tables/Tycoon/Bad.tsv", std::string(TwoLocations) + "\t\t\t\t1\tcoin=1\n");
  content.Write("assets/Good.json", R"({"$type": "BuildingsInfo", "table": "Tycoon/Good"})");
  content.Write("assets/Bad.json", R"({"$type": "BuildingsInfo", "table": "Tycoon/Bad"})");
  Engine::Application app(TestSupport::SettingsFor(content.Path()));
  // Must come before Load, so that the type named by "$type" in the asset files is known.
  Game::RegisterGameTypes(app);
  TestSupport::LogCapture log(app.GetLogger());

  auto* good = dynamic_cast<BuildingsInfo*>(app.Assets().Load("Good", nullptr).Value);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->LocationBuildings().size(), 2u);
  EXPECT_TRUE(log.Errors().empty());

  auto* bad = dynamic_cast<BuildingsInfo*>(app.Assets().Load("Bad", nullptr).Value);
  // A faulty table still yields an asset object, filled as far as the reading got.
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->LocationBuildings().size(), 1u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Errors()[0].starts_with("Bad: Cannot read the data: ")) << log.Errors()[0];
  // TwoLocations has eight rows, so the appended one is the ninth: row 9 in sheet notation and
  // index 8 counted from zero.
  EXPECT_NE(log.Errors()[0].find("A9~(8,0)"), std::string::npos) << log.Errors()[0];
}

// A served sheet, whether the asset should become ready from it, and how many locations it should
// hold afterwards.
struct FetchCase {
  const char* Name;
  std::string Sheet;
  bool Ready;
  std::size_t Locations;
};

// A fetched sheet that ends in a line feed becomes the data; one with a short row does not make
// the asset ready, and keeps the locations read before the fault.
TEST(BuildingsFetch, OnlyASheetThatReadsMakesTheAssetReady) {
  const FetchCase cases[] = {
      {"exported with a final line feed", std::string(TwoLocations), true, 2},
      {"short row in the last location", std::string(TwoLocations) + "\t\t\t\t1\tcoin=1\n", false, 1},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Engine::Application app{Engine::ApplicationSettings{}};
    auto http = std::make_unique<Engine::ScriptedHttpClient>();
    // The answer is set before the client moves into the application, because http is null after
    // the move.
    http->Answer("http://127.0.0.1/buildings.tsv",
                 Engine::ScriptedHttpResponse::Ok(c.Sheet, "text/tab-separated-values; charset=utf-8"));
    app.SetHttpClient(std::move(http));
    TestSupport::LogCapture log(app.GetLogger());
    BuildingsInfo info;
    info.SetDataUrl("http://127.0.0.1/buildings.tsv");
    int readyRaised = 0;
    // Subscribed before the fetch begins, and counts just the notices that say the data came from
    // fetching.
    info.OnDataReady.Add([&readyRaised](bool withFetching) { readyRaised += withFetching ? 1 : 0; });
    info.FetchData();
    // The fetch finishes while frames are stepped, so the results are read after a few of them.
    for (int frame = 0; frame < 5; ++frame) app.Step(1.0f / 60.0f);
    EXPECT_EQ(info.IsReady(), c.Ready);
    EXPECT_EQ(readyRaised, c.Ready ? 1 : 0);
    EXPECT_EQ(info.LocationBuildings().size(), c.Locations);
    // The fault must not escape as a logged exception; it appears below as one ordinary error.
    EXPECT_TRUE(log.Texts(Engine::LogType::Exception).empty());
    // The fault ends the fetch, which reports it with the row it stopped at.
    const std::vector<std::string> faults = log.Errors();
    if (c.Ready) {
      EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u);
      EXPECT_NE(faults[0].find("Cannot read the data: Row A9~(8,0)"), std::string::npos) << faults[0];
    }
  }
}

}  // namespace BuildingsInfoTests
