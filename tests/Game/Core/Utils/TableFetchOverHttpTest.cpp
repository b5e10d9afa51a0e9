#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Application.h"
#include "Game/Core/Utils/ColumnRemoteData.h"
#include "Support/SceneFixture.h"
#include "Support/TestHttpServer.h"

// A column table fetched the way the game fetches one: the application's own HTTP client (curl,
// this machine only in a test) against a real server on 127.0.0.1, one poll per frame.
namespace TableFetchOverHttpTests {

using Game::Core::Utils::ColumnRemoteData;
using Game::Core::Utils::TableRow;
using testing::HasSubstr;

class PricesInfo : public ColumnRemoteData {
 public:
  std::vector<std::pair<std::string, int>> prices;

 protected:
  void BeginParse() override { prices.clear(); }
  void ParseLine(const TableRow& row) override {
    std::string resource;
    int price = 0;
    if (TryGetColumnStringValue("id", row, resource) && !resource.empty() && TryGetColumnIntValue("price", row, price)) {
      prices.emplace_back(resource, price);
    }
  }
};

struct Outcome {
  bool Ready = false;
  bool WithFetching = false;
  std::vector<std::pair<std::string, int>> Prices;
  std::vector<std::string> Warnings;
};

// Fetches url into a table that ships one record, stepping frames (real time passes) until the
// table reports, or 8 s.
Outcome Fetch(const std::string& url, int timeoutSeconds = 3) {
  Engine::Application app{Engine::ApplicationSettings{}};
  TestSupport::LogCapture log(app.GetLogger());
  PricesInfo table;
  table.SetName("Prices");
  table.SetDataUrl(url);
  table.SetTimeout(timeoutSeconds);
  table.OnData(Quillfern::Helpers::Utils::TableRows{{"id", "price"}, {"shipped", "1"}});
  Outcome outcome;
  table.OnDataReady.Add([&outcome](bool withFetching) {
    outcome.Ready = true;
    outcome.WithFetching = withFetching;
  });
  table.FetchData();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (!outcome.Ready && std::chrono::steady_clock::now() < deadline) {
    app.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  outcome.Prices = table.prices;
  outcome.Warnings = log.Warnings();
  return outcome;
}

TEST(TableFetchOverHttp, EachTableTypeIsReadAndFailuresKeepTheShippedRecords) {
  TestSupport::TestHttpServer server;
  const std::vector<std::pair<std::string, int>> fetched{{"coin", 10}, {"wood", 5}};
  server.Route("/prices.tsv", {.ContentType = "text/tab-separated-values; charset=utf-8",
                               .Body = "id\tprice\r\ncoin\t10\r\nwood\t5\r\n"});
  server.Route("/prices.csv", {.ContentType = "text/csv", .Body = "id,price\ncoin,10\nwood,\"5\"\n"});
  // Any other type reaches the table as text, which a column table reads as tab-separated.
  server.Route("/prices.txt", {.ContentType = "text/plain", .Body = "id\tprice\ncoin\t10\nwood\t5"});
  server.Route("/missing", {.Status = 404, .Body = "no"});
  server.Route("/broken", {.Status = 500, .Body = "id\tprice\nfrom_error_page\t1"});
  server.Route("/slow", {.ContentType = "text/tab-separated-values", .Body = "id\tprice\nlate\t1", .DelayMs = 2500});

  const Outcome tsv = Fetch(server.Url("/prices.tsv"));
  EXPECT_TRUE(tsv.Ready && tsv.WithFetching);
  EXPECT_EQ(tsv.Prices, fetched);

  // No quoting: the quoted cell is no number, so that row is skipped.
  const Outcome csv = Fetch(server.Url("/prices.csv"));
  EXPECT_TRUE(csv.WithFetching);
  EXPECT_EQ(csv.Prices, (std::vector<std::pair<std::string, int>>{{"coin", 10}}));

  const Outcome text = Fetch(server.Url("/prices.txt"));
  EXPECT_TRUE(text.WithFetching);
  EXPECT_EQ(text.Prices, fetched);

  struct Failure {
    const char* Name;
    std::string Url;
    int Timeout;
    const char* Mentions;
  };
  const Failure failures[] = {
      {"404", server.Url("/missing"), 3, "404"},
      {"500", server.Url("/broken"), 3, "500"},
      {"refused", "http://127.0.0.1:" + std::to_string(TestSupport::UnusedLoopbackPort()) + "/x", 3, "127.0.0.1"},
      {"time-out", server.Url("/slow"), 1, "Prices: Request data error: "},
      {"outside this machine", "http://192.0.2.1/prices.tsv", 3, "Prices: Request data error: "},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.Name);
    const Outcome failed = Fetch(f.Url, f.Timeout);
    EXPECT_TRUE(failed.Ready);
    EXPECT_FALSE(failed.WithFetching);
    EXPECT_EQ(failed.Prices, (std::vector<std::pair<std::string, int>>{{"shipped", 1}}));
    ASSERT_EQ(failed.Warnings.size(), 1u) << testing::PrintToString(failed.Warnings);
    EXPECT_THAT(failed.Warnings[0], HasSubstr("Prices: Request data error: "));
    EXPECT_THAT(failed.Warnings[0], HasSubstr(f.Mentions));
  }
}

}  // namespace TableFetchOverHttpTests
