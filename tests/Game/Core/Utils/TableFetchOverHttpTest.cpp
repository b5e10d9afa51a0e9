#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Net/HttpClient.h"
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

// One table fetched again and again in one running application, as the game re-fetches with F5:
// each Fetch steps frames until the table reports and times every frame meanwhile.
class Refetcher {
 public:
  Refetcher() : log(app.GetLogger()) {
    table.SetName("Prices");
    table.OnData(Quillfern::Helpers::Utils::TableRows{{"id", "price"}, {"shipped", "1"}});
    table.OnDataUpdate.Add([this](bool withFetching) {
      reported = true;
      fetched = withFetching;
    });
  }

  // Whether the fetch brought usable data; false also when the table did not report in 10 s.
  bool Fetch(const std::string& url, int timeoutSeconds = 3) {
    reported = false;
    fetched = false;
    table.SetDataUrl(url);
    table.SetTimeout(timeoutSeconds);
    table.FetchData();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!reported && std::chrono::steady_clock::now() < deadline) {
      const auto before = std::chrono::steady_clock::now();
      app.Step(1.0f / 60.0f);
      LongestFrame = std::max(LongestFrame, std::chrono::steady_clock::now() - before);
      ++Frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return reported && fetched;
  }

  Engine::Application app{Engine::ApplicationSettings{}};
  TestSupport::LogCapture log;
  PricesInfo table;
  std::chrono::steady_clock::duration LongestFrame{};
  long Frames = 0;

 private:
  bool reported = false;
  bool fetched = false;
};

// Whatever goes wrong with a later fetch, the records of the last good one stay, each failure
// is one warning line, and the table fetches again fine afterwards.
TEST(TableFetchOverHttp, FaultsAfterAGoodFetchKeepItsRecordsWithOneLineEach) {
  TestSupport::TestHttpServer server;
  const std::vector<std::pair<std::string, int>> fetched{{"coin", 10}, {"wood", 5}};
  server.Route("/prices.tsv", {.ContentType = "text/tab-separated-values", .Body = "id\tprice\ncoin\t10\nwood\t5\n"});
  server.Route("/missing", {.Status = 404, .Body = "no"});
  server.Route("/broken", {.Status = 500, .Body = "id\tprice\nfrom_error_page\t1"});
  server.Route("/huge", {.ContentType = "text/tab-separated-values",
                         .Body = "id\tprice\n",
                         .Chunked = true,
                         .ChunkedBytes = Engine::HttpClient::MaxBodyBytes + 1});
  // A byte every 200 ms: never silent long enough to look dead, never done within the timeout.
  server.Route("/trickle", {.ContentType = "text/tab-separated-values",
                            .Body = "id\tprice\nlate\t1\n",
                            .Chunked = true,
                            .ChunkBytes = 1,
                            .PauseMs = 200});
  TestSupport::RawReplyServer notHttp(TestSupport::RandomBytes(2000, 11));
  TestSupport::RawReplyServer cutShort("HTTP/1.1 200 OK\r\nContent-Length: 500\r\nContent-Type: text/csv\r\n\r\nid,price\n");

  struct Fault {
    const char* Name;
    std::string Url;
    int Timeout;
  };
  const Fault faults[] = {
      {"404", server.Url("/missing"), 3},
      {"500", server.Url("/broken"), 3},
      {"refused", "http://127.0.0.1:" + std::to_string(TestSupport::UnusedLoopbackPort()) + "/x", 3},
      {"not HTTP", notHttp.Url("/prices.tsv"), 3},
      {"body cut short", cutShort.Url("/prices.csv"), 3},
      {"body over the cap", server.Url("/huge"), 10},
      {"slow trickle", server.Url("/trickle"), 1},
  };
  Refetcher game;
  ASSERT_TRUE(game.Fetch(server.Url("/prices.tsv")));
  ASSERT_EQ(game.table.prices, fetched);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.Name);
    game.log.messages.clear();
    EXPECT_FALSE(game.Fetch(fault.Url, fault.Timeout));
    EXPECT_EQ(game.table.prices, fetched);
    ASSERT_EQ(game.log.Warnings().size(), 1u) << testing::PrintToString(game.log.Warnings());
    EXPECT_THAT(game.log.Warnings()[0], HasSubstr("Prices: Request data error: "));
    EXPECT_TRUE(game.log.Errors().empty()) << testing::PrintToString(game.log.Errors());
  }
  // Answered with success but no table: a sign-in page in front of the network, or noise.
  server.Route("/portal", {.ContentType = "text/html", .Body = "<!doctype html>\n<html><body>Sign in</body></html>\n"});
  server.Route("/noise.tsv", {.ContentType = "text/tab-separated-values", .Body = TestSupport::RandomBytes(5000, 5)});
  for (const char* path : {"/portal", "/noise.tsv"}) {
    SCOPED_TRACE(path);
    game.log.messages.clear();
    game.Fetch(server.Url(path));
    EXPECT_EQ(game.table.prices, fetched);
    ASSERT_EQ(game.log.Warnings().size(), 1u) << testing::PrintToString(game.log.Warnings());
    EXPECT_THAT(game.log.Warnings()[0], HasSubstr("Prices: Request data error: "));
  }
  EXPECT_TRUE(game.Fetch(server.Url("/prices.tsv")));
  EXPECT_EQ(game.table.prices, fetched);
}

// The request runs beside the frames: while a slow answer trickles in for over two seconds,
// the frames keep coming at their own pace.
TEST(TableFetchOverHttp, ASlowRequestNeverHoldsUpAFrame) {
  TestSupport::TestHttpServer server;
  server.Route("/slow", {.ContentType = "text/tab-separated-values",
                         .Body = "id\tprice\ncoin\t10\n",
                         .Chunked = true,
                         .ChunkBytes = 1,
                         .PauseMs = 150});
  Refetcher game;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(game.Fetch(server.Url("/slow"), 10));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(game.table.prices, (std::vector<std::pair<std::string, int>>{{"coin", 10}}));
  EXPECT_GE(elapsed, std::chrono::seconds(2));
  // A frame here is one step and a 2 ms sleep, so a frame blocked on the request would show as
  // far fewer frames and one of seconds.
  EXPECT_GT(game.Frames, 200);
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(game.LongestFrame).count();
  EXPECT_LT(game.LongestFrame, std::chrono::milliseconds(100)) << longest << " us";
  std::cout << "slow request: " << game.Frames << " frames in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms, the longest step "
            << longest << " us\n";
}

}  // namespace TableFetchOverHttpTests
