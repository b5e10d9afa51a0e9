/*
 * Drives tables that are downloaded over HTTP and handed to OnData either as split rows or as raw
 * text. A FakeTableServer stands in for the application's HTTP client: a test sets an answer for a
 * URL, calls FetchData, Init or OnEnable, and then steps frames so that the answer can arrive.
 * RecordingTable keeps what it receives, and the fixture collects the OnDataReady and OnDataUpdate
 * events in ready and updates. The log shows the steps and failures of each fetch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Net/HttpClient.h"
#include "Quillfern/Helpers/Extensions/ExtensionsWeb.h"
#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"
#include "Support/FakeTableServer.h"

namespace HelpersTests::Remote {

using Quillfern::Helpers::Utils::FetchBehaviour;
using Quillfern::Helpers::Utils::RemoteData;
using Quillfern::Helpers::Utils::TableRows;
using testing::ElementsAre;
using testing::IsEmpty;

// Keeps what it was given; can be told to fail on a row that starts with "boom".
class RecordingTable final : public RemoteData {
 public:
  RecordingTable() = default;
  using RemoteData::OnData;
  void OnData(const std::string& data) override { texts.push_back(data); }
  void OnData(const TableRows& rows) override {
    // The table is opened before its rows are read, so the rows taken before a throw stay visible
    // to the test.
    tables.emplace_back();
    for (const auto& row : rows) {
      // The emptiness check comes first because row[0] on a row without cells would be undefined
      // behaviour.
      if (!row.empty() && row[0] == "boom") throw std::runtime_error("bad row");
      tables.back().push_back(row);
    }
  }
  std::vector<std::string> texts;
  std::vector<TableRows> tables;
};

// Overrides nothing: the base's OnData only complains.
class SilentTable final : public RemoteData {
 public:
  SilentTable() = default;
};

class RemoteTables : public HelpersApp {
 protected:
  RemoteTables() {
    auto client = std::make_unique<TestSupport::FakeTableServer>();
    // The application takes ownership of the client on the next line, so the raw pointer is saved
    // first and is valid only while the application keeps that client.
    server = client.get();
    app.SetHttpClient(std::move(client));
  }

  // A table made in code, named Units, counting its two events; the fixture keeps it, so it
  // outlives the subscriptions to it.
  RecordingTable* MakeTable(std::string url = "http://127.0.0.1:8765/Units.tsv") {
    // The returned pointer survives growth of the vector, since only the unique_ptr is moved and
    // the table stays where it is.
    RecordingTable* table = owned.emplace_back(std::make_unique<RecordingTable>()).get();
    table->SetName("Units");
    table->SetDataUrl(std::move(url));
    // All tables of a test report into the same two lists, so a test that makes several must clear
    // them to judge each one alone.
    subscriptions.push_back(Engine::Subscribe(table->OnDataReady, [this](bool with) { ready.push_back(with); }));
    subscriptions.push_back(Engine::Subscribe(table->OnDataUpdate, [this](bool with) { updates.push_back(with); }));
    return table;
  }

  // A fetch makes progress only while the application steps. Two frames are enough for an answer
  // with the default delay.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) app.Step(1.0f / 60.0f);
  }

  TestSupport::FakeTableServer* server = nullptr;
  // Declared before subscriptions on purpose: members are destroyed in reverse order, so the
  // subscriptions end while the tables they point to still exist.
  std::vector<std::unique_ptr<RecordingTable>> owned;
  std::vector<Engine::Subscription> subscriptions;
  std::vector<bool> ready;
  std::vector<bool> updates;
};

// The media type alone (up to ';', exactly as sent) decides between a table and raw text.
TEST_F(RemoteTables, ContentTypeChoosesTableOrText) {
  struct Case {
    const char* contentType;
    std::string body;
    TableRows table;  // empty: the body goes to OnData(text)
  };
  // Tabs split only tab-separated bodies and commas only CSV ones. Quotes have no meaning, so
  // x,"y,z" becomes three cells with the quotes left in. A closing line break starts one more row
  // with a single empty cell. The type must match to the letter: a capital, a leading space or a
  // space before the semicolon turns the body into raw text.
  const std::vector<Case> cases = {
      {"text/tab-separated-values", "a\tb\nc,d", {{"a", "b"}, {"c,d"}}},
      {"text/tab-separated-values; charset=utf-8", "a\tb", {{"a", "b"}}},
      {"text/csv", "a,b\tc\r\n", {{"a", "b\tc"}, {""}}},
      {"text/csv;charset=utf-8", "x,\"y,z\"", {{"x", "\"y", "z\""}}},
      {"Text/CSV", "a,b", {}},
      {"text/tab-separated-values ; charset=utf-8", "a\tb", {}},
      {" text/csv", "a,b", {}},
      {"text/plain", "a\tb", {}},
      {"", "a\tb", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentType);
    // Answering the same URL again replaces the previous answer, so each case's fetch sees its own
    // body.
    server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok(c.contentType, c.body));
    auto table = MakeTable();
    table->FetchData();
    Frames(2);
    if (c.table.empty()) {
      EXPECT_THAT(table->tables, IsEmpty());
      EXPECT_THAT(table->texts, ElementsAre(c.body));
    } else {
      EXPECT_THAT(table->texts, IsEmpty());
      EXPECT_THAT(table->tables, ElementsAre(c.table));
    }
    EXPECT_TRUE(table->IsReady());
  }
}

TEST_F(RemoteTables, FetchLogsEachStepAndPassesTheTimeout) {
  // The last argument delays the answer: after two frames the table is still waiting, and after
  // four it has finished.
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "a", 3));
  auto table = MakeTable();
  table->SetTimeout(9);
  table->FetchData();
  // The request is logged inside FetchData itself, before a frame has passed.
  EXPECT_THAT(Infos(), ElementsAre("Units: Requesting data..."));
  Frames(2);
  EXPECT_FALSE(table->IsReady());
  EXPECT_THAT(updates, IsEmpty());
  Frames(2);
  EXPECT_THAT(Infos(), ElementsAre("Units: Requesting data...", "Units: Response is accepted", "Units: Data is ready"));
  ASSERT_EQ(server->Gets().size(), 1u);
  EXPECT_EQ(server->Gets()[0].TimeoutSeconds, 9);
  EXPECT_THAT(ready, ElementsAre(true));
  EXPECT_THAT(updates, ElementsAre(true));
}

// Each failure is logged once, with the asset's name, and ends the fetch without data.
TEST_F(RemoteTables, FailedFetchesMarkReadyWithoutData) {
  server->Answer("http://127.0.0.1:8765/missing.tsv", TestSupport::FakeResponse::Fail("HTTP/1.1 404 Not Found", 404));
  // One byte over the cap is enough to be refused; BodyAtTheSizeCapIsSafe shows that a body of
  // exactly that size is accepted.
  server->Answer("http://127.0.0.1:8765/huge.tsv",
                 TestSupport::FakeResponse::Ok("text/tab-separated-values",
                                               std::string(Engine::HttpClient::MaxBodyBytes + 1, 'x')));
  struct Case {
    const char* url;
    std::string warning;
  };
  // A URL of blanks counts as empty. No answer is set for the refused URL, which the fake reports
  // as a refused connection.
  const std::vector<Case> cases = {
      {"", "Units: Data URL is empty"},
      {" \t ", "Units: Data URL is empty"},
      {"http://127.0.0.1:8765/missing.tsv", "Units: Request data error: HTTP/1.1 404 Not Found"},
      {"http://127.0.0.1:1/refused.tsv",
       "Units: Request data error: Connection refused: http://127.0.0.1:1/refused.tsv"},
      {"http://127.0.0.1:8765/huge.tsv", "Units: Request data error: the body is larger than 4194304 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The log and both event lists are shared by the whole test, so they are emptied for each case
    // to check that a failure is reported once.
    log.messages.clear();
    ready.clear();
    updates.clear();
    auto table = MakeTable(c.url);
    table->FetchData();
    Frames(2);
    EXPECT_THAT(log.Warnings(), ElementsAre(c.warning));
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_THAT(ready, ElementsAre(false));
    EXPECT_THAT(updates, ElementsAre(false));
    // Ready means that the fetch has ended, not that it brought data. The false passed to both
    // events is what tells listeners that nothing arrived.
    EXPECT_TRUE(table->IsReady());
    EXPECT_THAT(table->tables, IsEmpty());
    EXPECT_THAT(table->texts, IsEmpty());
  }
}

// OnDataReady once per ready cycle, OnDataUpdate after every fetch and Init.
TEST_F(RemoteTables, ReadyAndUpdateCounts) {
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "a"));
  auto table = MakeTable();

  // With no automatic fetch in this mode, Init makes the asset ready at once and raises both
  // events with true, without a request or a frame.
  table->Init();
  EXPECT_THAT(Infos(), ElementsAre("Units: Initializing with no auto-fetching"));
  EXPECT_THAT(ready, ElementsAre(true));
  EXPECT_THAT(updates, ElementsAre(true));

  table->Init();  // already ready: nothing
  EXPECT_THAT(updates, ElementsAre(true));

  // A second fetch on a ready asset raises OnDataUpdate only.
  table->FetchData();
  Frames(2);
  EXPECT_THAT(ready, ElementsAre(true));
  EXPECT_THAT(updates, ElementsAre(true, true));

  // A failed fetch still updates, with false.
  server->Answer("http://127.0.0.1:8765/Units.tsv",
                 TestSupport::FakeResponse::Fail("HTTP/1.1 500 Internal Server Error", 500));
  table->FetchData();
  Frames(2);
  // The asset was already ready, so the failed fetch neither takes that away nor raises
  // OnDataReady again.
  EXPECT_THAT(ready, ElementsAre(true));
  EXPECT_THAT(updates, ElementsAre(true, true, false));

  // Enabled in mode OnEnable: not ready again, and the next end is a new ready cycle.
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "a"));
  table->SetFetchBehaviour(FetchBehaviour::OnEnable);
  table->OnEnable();
  // OnEnable clears the ready state as it starts the fetch, and that is what lets OnDataReady fire
  // a second time below.
  EXPECT_FALSE(table->IsReady());
  Frames(2);
  EXPECT_THAT(ready, ElementsAre(true, true));
  EXPECT_THAT(updates, ElementsAre(true, true, false, true));
}

TEST_F(RemoteTables, FetchModesDecideWhatInitAndEnableDo) {
  struct Case {
    FetchBehaviour mode;
    bool initFetches;
    bool enableFetches;
  };
  // The two development-build modes are expected to behave like Manual here, with no fetch from
  // either call.
  const std::vector<Case> cases = {
      {FetchBehaviour::Manual, false, false},  {FetchBehaviour::OnInitIfDevelopmentBuild, false, false},
      {FetchBehaviour::OnInit, true, false},   {FetchBehaviour::OnEnableIfDevelopmentBuild, false, false},
      {FetchBehaviour::OnEnable, false, true},
  };
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "a"));
  // The fake keeps its requests across the cases, so this is a running total and not a count per
  // case.
  std::size_t gets = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    auto table = MakeTable();
    table->SetFetchBehaviour(c.mode);
    table->OnEnable();
    // The assignment inside the check moves the total on before comparing. It adds the result of
    // the whole conditional, so a mode that does not fetch adds 0.
    EXPECT_EQ(server->Gets().size(), gets += c.enableFetches ? 1 : 0);
    // The fetch started by OnEnable has to finish before Init is called. Until then the table
    // would not be ready, and Init would not be skipped for that reason.
    Frames(2);
    table->Init();
    // In mode OnEnable the fetch has made it ready, so Init does nothing.
    EXPECT_EQ(server->Gets().size(), gets += c.initFetches ? 1 : 0);
    Frames(2);
    EXPECT_TRUE(table->IsReady());
  }
}

// A parser that faults part-way keeps the rows it took, logs why, and the fetch does not make
// the asset ready; the next good fetch does.
TEST_F(RemoteTables, FaultInOnDataEndsThatFetchOnly) {
  // The rows are handled in order: id and mill are stored, boom throws, and farm is never reached.
  server->Answer("http://127.0.0.1:8765/Units.tsv",
                 TestSupport::FakeResponse::Ok("text/tab-separated-values", "id\nmill\nboom\nfarm"));
  auto table = MakeTable();
  table->FetchData();
  Frames(2);
  EXPECT_THAT(log.Errors(), ElementsAre("Units: Cannot read the data: bad row"));
  ASSERT_EQ(table->tables.size(), 1u);
  EXPECT_EQ(table->tables[0], (TableRows{{"id"}, {"mill"}}));
  EXPECT_FALSE(table->IsReady());
  // An exception ends the fetch without either event, unlike a failed request, which raises both
  // with false.
  EXPECT_THAT(updates, IsEmpty());
  EXPECT_THAT(Infos(), testing::Not(testing::Contains("Units: Data is ready")));

  server->Answer("http://127.0.0.1:8765/Units.tsv",
                 TestSupport::FakeResponse::Ok("text/tab-separated-values", "id\nfarm"));
  // The same table is fetched again without any reset, so a fault leaves nothing behind that
  // blocks a later fetch.
  table->FetchData();
  Frames(2);
  EXPECT_TRUE(table->IsReady());
  EXPECT_THAT(ready, ElementsAre(true));
}

TEST_F(RemoteTables, BaseOnDataComplainsAndTheFetchStillEnds) {
  server->Answer("http://127.0.0.1:8765/a.tsv", TestSupport::FakeResponse::Ok("text/tab-separated-values", "a"));
  server->Answer("http://127.0.0.1:8765/b.txt", TestSupport::FakeResponse::Ok("text/plain", "a"));
  for (const char* url : {"http://127.0.0.1:8765/a.tsv", "http://127.0.0.1:8765/b.txt"}) {
    // The table lives for one pass of the loop, so its fetch has to end within the two frames
    // before it is destroyed.
    SilentTable table;
    table.SetName("Plain");
    table.SetDataUrl(url);
    table.FetchData();
    Frames(2);
    // The base only logs its complaint and does not throw, so unlike the fault above the fetch
    // counts as ended and the table becomes ready.
    EXPECT_TRUE(table.IsReady()) << url;
  }
  EXPECT_THAT(log.Errors(), ElementsAre("Plain: Override OnData to interpret received table",
                                        "Plain: Override OnData to interpret received data"));
}

// Two fetches run on their own; the records of the one that ends last stay.
TEST_F(RemoteTables, OverlappingFetchesEachEnd) {
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "slow", 3));
  auto table = MakeTable();
  table->FetchData();
  // The first request has already taken its answer, so replacing it here affects only the second
  // fetch.
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "fast", 1));
  table->FetchData();
  Frames(4);
  // Results are stored in the order they arrive: fast after one frame, then slow after three. The
  // first to end makes the table ready, and the second raises only OnDataUpdate.
  EXPECT_EQ(table->tables, (std::vector<TableRows>{{{"fast"}}, {{"slow"}}}));
  EXPECT_THAT(ready, ElementsAre(true));
  EXPECT_THAT(updates, ElementsAre(true, true));
}

// A body at the client's cap, made of nothing but separators and line feeds, is split
// without trouble (4 MiB of one empty cell per line is the worst shape).
TEST_F(RemoteTables, BodyAtTheSizeCapIsSafe) {
  struct Case {
    const char* name;
    std::string pattern;
    std::size_t rows;
  };
  const std::size_t cap = Engine::HttpClient::MaxBodyBytes;
  // The cap is 4194304 bytes. That many line feeds separate 4194305 empty rows, while tabs alone
  // stay in one row. The pattern "a\tb\n" is 4 bytes long and fits 1048576 times, and its last
  // line feed opens one more empty row, giving 1048577.
  const std::vector<Case> cases = {
      {"line feeds", "\n", cap + 1},
      {"tabs", "\t", 1},
      {"short rows", "a\tb\n", cap / 4 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string body;
    while (body.size() + c.pattern.size() <= cap) body += c.pattern;
    server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/tab-separated-values", body));
    auto table = MakeTable();
    table->FetchData();
    Frames(2);
    ASSERT_EQ(table->tables.size(), 1u);
    EXPECT_EQ(table->tables[0].size(), c.rows);
    EXPECT_TRUE(table->IsReady());
    // The fixture keeps each table until the test ends, so the rows are released here to stop
    // millions of cells from piling up over the cases.
    table->tables.clear();
  }
}

TEST(RemoteDataNumbers, TryGetIntAndDouble) {
  struct Case {
    const char* text;
    int asInt;
    double asDouble;
  };
  // A failed read gives -1, so a caller cannot tell it from a cell that really holds -1. 12.5
  // fails as an int because of its fraction and 2147483648 because it is one past the int range,
  // while both are fine as doubles.
  const std::vector<Case> cases = {
      {"12", 12, 12.0},   {" 12.0 ", 12, 12.0}, {"12.5", -1, 12.5},
      {"1,5", 15, 1.5},  // the comma is a group separator for ints, the decimal point for doubles
      {"(3)", -3, -3.0},  {"3-", -3, -3.0},     {"1e3", 1000, 1000.0},
      {"word", -1, -1.0}, {"", -1, -1.0},       {"2147483648", -1, 2147483648.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoteData::TryGetInt(c.text), c.asInt);
    EXPECT_DOUBLE_EQ(RemoteData::TryGetDouble(c.text), c.asDouble);
  }
}

TEST(RemoteDataAddresses, SpreadsheetStyle) {
  // Row and column count from 0, but the first part is written as a spreadsheet shows it: column 1
  // becomes B and row 0 becomes 1. The zero-based pair follows in brackets. A column of -1 is
  // written as * in both places.
  EXPECT_EQ(RemoteData::GetTableAddress(0, 1), "B1~(0,1)");
  EXPECT_EQ(RemoteData::GetTableAddress(4, -1), "*5~(4,*)");
  EXPECT_EQ(RemoteData::GetTableAddress(9, 0), "A10~(9,0)");
}

TEST_F(RemoteTables, ContentTypeWithoutARequestIsEmptyAndLogged) {
  // A null request is answered with an empty type and an error in the log, not with a crash.
  EXPECT_EQ(Quillfern::Helpers::Extensions::ExtensionsWeb::GetContentType(nullptr), "");
  EXPECT_THAT(log.Errors(), ElementsAre("GetContentType is not available in null"));
}

// Every table read so far is asked again, in read order; other assets are left alone.
TEST_F(RemoteTables, FetchAllLoadedAsksEveryTableRead) {
  // The files name their class in $type, and the loads below pass no type of their own, so the
  // name must be registered before them.
  app.Assets().Register<RecordingTable>("RecordingTable");
  dir.Write("assets/Tables/Units.json", R"({"$type": "RecordingTable", "dataUrl": "http://127.0.0.1:8765/Units.tsv"})");
  dir.Write("assets/Tables/Waves.json", R"({"$type": "RecordingTable", "dataUrl": "http://127.0.0.1:8765/Waves.tsv"})");
  // This file is never loaded, so a request for its URL would break the counts of 2 below.
  dir.Write("assets/Tables/Unread.json", R"({"$type": "RecordingTable", "dataUrl": "http://127.0.0.1:8765/No.tsv"})");
  server->Answer("http://127.0.0.1:8765/Units.tsv", TestSupport::FakeResponse::Ok("text/csv", "u"));
  server->Answer("http://127.0.0.1:8765/Waves.tsv", TestSupport::FakeResponse::Ok("text/csv", "w"));
  // Waves is loaded before Units, against alphabetical order, so the order of the requests can
  // only match if it follows the loads.
  auto* waves = dynamic_cast<RecordingTable*>(app.Assets().Load("Tables/Waves", nullptr).Value);
  auto* units = dynamic_cast<RecordingTable*>(app.Assets().Load("Tables/Units", nullptr).Value);
  ASSERT_NE(waves, nullptr);
  ASSERT_NE(units, nullptr);

  // The return value is the number of tables asked. The answers still need frames to arrive, so
  // the rows are checked only after stepping.
  EXPECT_EQ(RemoteData::FetchAllLoaded(app), 2);
  Frames(2);
  ASSERT_EQ(server->Gets().size(), 2u);
  EXPECT_EQ(server->Gets()[0].Url, "http://127.0.0.1:8765/Waves.tsv");
  EXPECT_EQ(server->Gets()[1].Url, "http://127.0.0.1:8765/Units.tsv");
  EXPECT_EQ(units->tables, (std::vector<TableRows>{{{"u"}}}));
  EXPECT_EQ(waves->tables, (std::vector<TableRows>{{{"w"}}}));
}

}  // namespace HelpersTests::Remote
