/*
 * Feeds small tab-separated tables to the worker price info and checks how rows are grouped by
 * location, which rows are dropped, and how prices are looked up. Text is split into cells first
 * and then handed to OnData, after which the tests query the same object. Two tests parse several
 * tables in a row on one object, so each parse has to start afresh instead of adding to the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Application.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Quillfern/Helpers/Utils/TableText.h"
#include "Support/SceneFixture.h"

namespace WorkersInfoTests {

using Game::Economy::Data::KeyValueItem;
using Game::Tycoon::Data::WorkersInfo;
using Quillfern::Helpers::Utils::SplitTable;

class WorkersTable : public testing::Test {
 protected:
  void Parse(std::string_view text) { info.OnData(SplitTable(text)); }

  Engine::Application app{Engine::ApplicationSettings{}};
  // Takes its logger from the application, so it must be declared after it: members are built in
  // order of declaration.
  TestSupport::LogCapture log{app.GetLogger()};
  WorkersInfo info;
};

TEST_F(WorkersTable, ABlankLocationContinuesTheLastOne) {
  // Headers in any letter case and order; the first row has no location yet and is skipped.
  Parse("price\tWORKERINDEX\tLocation\n"
        "coin=5\t1\t\n"
        "coin=10\t1\t1\n"
        "coin=20\t2\t\n"
        "coin=50,wood=5\t1\t2\n"
        "coin=70\t2\tnone\n"
        "coin=15\t3\t1\n");
  // Five of the six rows are kept. The blank location stays with 1, "none" is no number and so
  // stays with 2, and the last row goes back to 1, giving three workers there and two in location
  // 2.
  const auto& locations = info.LocationWorkers();
  ASSERT_EQ(locations.size(), 2u);
  EXPECT_EQ(locations[0].Location, 1);
  ASSERT_EQ(locations[0].Workers.size(), 3u);
  EXPECT_EQ(locations[0].Workers[0].Index, 1);
  EXPECT_EQ(locations[0].Workers[0].Price[0].Value, 10.0f);
  EXPECT_EQ(locations[0].Workers[1].Index, 2);
  // A later row naming an earlier location joins its record.
  EXPECT_EQ(locations[0].Workers[2].Index, 3);
  EXPECT_EQ(locations[1].Location, 2);
  ASSERT_EQ(locations[1].Workers.size(), 2u);
  EXPECT_EQ(locations[1].Workers[0].Price.size(), 2u);
  // The skipped first row is not reported as an error.
  EXPECT_TRUE(log.Errors().empty());
}

struct BadRowCase {
  const char* Name;
  const char* Row;
  const char* Error;  // null: skipped quietly
};

TEST_F(WorkersTable, RowsWithoutIndexOrPriceAreSkipped) {
  const BadRowCase cases[] = {
      {"one cell", "1", nullptr},
      {"index not a number", "1\tfirst\tcoin=10", "WorkerIndex parse failed"},
      {"index missing", "1\t\tcoin=10", "WorkerIndex parse failed"},
      {"empty price", "1\t2\t", "Price parse failed"},
      {"no price cell", "1\t2", "Price parse failed"},
      {"price of only commas", "1\t2\t,,", "Price parse failed"},
  };
  for (const BadRowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The log is shared by all cases, so messages from the previous one must go before the exact
    // comparison.
    log.messages.clear();
    // A good row comes before the bad one: a count of one shows that the bad row was dropped and
    // its neighbour kept.
    Parse(std::string("Location\tWorkerIndex\tPrice\n1\t1\tcoin=10\n") + c.Row + "\n");
    ASSERT_EQ(info.LocationWorkers().size(), 1u);
    EXPECT_EQ(info.LocationWorkers()[0].Workers.size(), 1u);
    if (c.Error == nullptr) {
      EXPECT_TRUE(log.Errors().empty());
    } else {
      EXPECT_EQ(log.Errors(), std::vector<std::string>{c.Error});
    }
  }
}

TEST_F(WorkersTable, PriceOfAWorkerIsCopiedOut) {
  Parse("Location\tWorkerIndex\tPrice\n1\t1\tcoin=50,wood=5\n\t2\tcoin=80\n");
  // Starts with a leftover entry: a size of two afterwards, not three, shows that the old contents
  // are replaced.
  std::vector<KeyValueItem> price{{"stale", 1}};
  ASSERT_TRUE(info.TryGetPrice(1, 1, price));
  ASSERT_EQ(price.size(), 2u);
  EXPECT_EQ(price[0].Id, "coin");
  EXPECT_EQ(price[0].Value, 50.0f);
  EXPECT_EQ(price[1].Id, "wood");
  EXPECT_EQ(price[1].Value, 5.0f);
  EXPECT_TRUE(log.Errors().empty());
}

struct MissingCase {
  const char* Name;
  const char* Table;
  int Location;
  int Index;
  const char* Error;
};

TEST_F(WorkersTable, AMissingPriceIsReportedAndEmpty) {
  // The lookup can fail at three depths, each with its own message: no records at all, no such
  // location, no such worker in it. In the first case the only row has a blank location with none
  // before it, so nothing is stored.
  const MissingCase cases[] = {
      {"no records", "Location\tWorkerIndex\tPrice\n\t1\tcoin=1\n", 1, 1, "LocationWorkersInfo: You has no location data"},
      {"other location", "Location\tWorkerIndex\tPrice\n2\t1\tcoin=1\n", 1, 1,
       "LocationWorkersInfo: You has no LocationWorkersInfo data"},
      {"index beyond the table", "Location\tWorkerIndex\tPrice\n1\t1\tcoin=1\n\t2\tcoin=2\n", 1, 3,
       "LocationWorkersInfo: You has no WorkerInfo data"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    log.messages.clear();
    Parse(c.Table);
    std::vector<KeyValueItem> price{{"stale", 1}};
    EXPECT_FALSE(info.TryGetPrice(c.Location, c.Index, price));
    // A failed lookup also empties the output, so a caller that ignores the result is not left
    // with an old price.
    EXPECT_TRUE(price.empty());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{c.Error});
  }
}

}  // namespace WorkersInfoTests
