/*
 * Checks how tab-separated sheets turn into records, first on a single table and then through
 * asset files, the root scope and the F5 key. UnitsInfo is a small parser whose counters show when
 * BeginParse and ParseLine run. ColumnTables feeds it rows or text through OnData, mostly without
 * any network. TablesAsData writes a content folder, registers the types and installs a fake
 * server before LoadRoot loads the scene, since loading makes the tables from those files. Fetched
 * answers arrive only while the application steps, so the tests run frames before they look at the
 * records.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/DI/Scope.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Core/Utils/ColumnRemoteData.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Support/FakeTableServer.h"
#include "Support/SceneFixture.h"

namespace ColumnRemoteDataTests {

namespace fs = std::filesystem;

using Game::Core::Utils::ColumnRemoteData;
using Game::Core::Utils::TableRow;
using Game::Core::Utils::TableRows;
using Quillfern::Helpers::Utils::FetchBehaviour;
using Quillfern::Helpers::Utils::RemoteData;
using testing::ElementsAre;
using testing::IsEmpty;

// One record per data row with a name; a row named "boom" faults, as a buggy parser would.
class UnitsInfo : public ColumnRemoteData {
 public:
  // The defaulted comparison lets the tests compare whole record lists. Count stays 0 when its
  // cell is missing or unreadable.
  struct Unit {
    std::string Name;
    int Count = 0;
    bool operator==(const Unit&) const = default;
  };

  std::vector<Unit> units;
  // The class never sets its counters back, so a test that wants the calls of one particular sheet
  // has to zero them or use a fresh table.
  int begins = 0;
  int lines = 0;

  using ColumnRemoteData::TryGetColumnStringValue;

 protected:
  // Clearing here means that old records go only when a sheet is really parsed. A text that is
  // ignored before this point leaves them in place.
  void BeginParse() override {
    ++begins;
    units.clear();
  }
  void ParseLine(const TableRow& row) override {
    // Counted before the early return, so blank rows and rows without a name are included.
    ++lines;
    Unit unit;
    // A row too short for the column makes the lookup fail, while a blank cell succeeds with an
    // empty name. Both kinds of row are skipped.
    if (!TryGetColumnStringValue("name", row, unit.Name) || unit.Name.empty()) return;
    // Thrown before push_back: the faulty row adds nothing, and the records of earlier rows are
    // already stored.
    if (unit.Name == "boom") throw std::runtime_error("unit " + unit.Name + " cannot be read");
    // The result is ignored because a failed read sets the count to 0, so "Knight\tx" becomes a
    // Knight with count 0.
    TryGetColumnIntValue("count", row, unit.Count);
    units.push_back(unit);
  }
};

// Adds nothing to its base; as a type of its own it shows that the scope does not hand out a
// derived table as UnitsInfo.
class WavesInfo final : public UnitsInfo {};

class ColumnTables : public testing::Test {
 protected:
  ColumnTables() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    // Made by hand and not loaded as an asset, so the name that log messages carry has to be set
    // here.
    table = std::make_unique<UnitsInfo>();
    table->SetName("Units");
  }

  // Declared in order of need: app is built from the path of dir, and log from the logger of app.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  std::unique_ptr<UnitsInfo> table;
};

TEST_F(ColumnTables, HeaderRowNamesTheColumns) {
  struct Case {
    const char* name;
    TableRow header;
    std::map<std::string, int> headers;
    std::vector<std::string> errors;
  };
  // A column's index is its place in the original row, so skipped cells still count: in {"", " ",
  // "id"} the id is at 2. The invalid bytes are split into two literals because an "A" directly
  // after \xFE would be read as another hex digit.
  const std::vector<Case> cases = {
      {"trimmed and lower-cased; the first of a name wins",
       {" Name ", "count", "name"},
       {{"name", 0}, {"count", 1}},
       {"Duplicated column name in Units"}},
      {"blank cells are skipped", {"", " ", "id"}, {{"id", 2}}, {}},
      {"letters beyond ASCII", {"ИМЯ", "Straße"}, {{"имя", 0}, {"straße", 1}}, {}},
      {"invalid UTF-8 is kept as it is",
       {"\xFF\xFE"
        "A"},
       {{"\xFF\xFE"
         "a",
         0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one log, so the errors of the case before must be dropped first.
    log.messages.clear();
    // The second row is there because a sheet with a header alone is ignored and would leave the
    // headers of the previous case.
    table->OnData(TableRows{c.header, {"x"}});
    const auto& headers = table->Headers();
    // Copied into an ordered map so that the comparison and any failure text do not depend on the
    // order of the table's own container.
    const std::map<std::string, int> sorted(headers.begin(), headers.end());
    EXPECT_EQ(sorted, c.headers);
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

TEST_F(ColumnTables, LookupsByColumnName) {
  // Starts as "old" to show that a failed lookup overwrites the output with an empty string and
  // does not leave it alone.
  std::string value = "old";
  EXPECT_FALSE(table->TryGetColumnStringValue("name", {"a"}, value)) << "no header row yet";
  EXPECT_EQ(value, "");

  table->OnData(TableRows{{"id", "name"}, {"x"}});
  struct Case {
    const char* column;
    TableRow row;
    bool found;
    std::string value;
  };
  // The asked name is lower-cased but not trimmed: "NAME" is found and " name" is not. The row
  // {"1"} ends before index 1, so that lookup fails as well. A found cell comes back untouched,
  // with its spaces and quotes.
  const std::vector<Case> cases = {
      {"name", {"1", "Archer"}, true, "Archer"}, {"NAME", {"1", "Archer"}, true, "Archer"},
      {" name", {"1", "Archer"}, false, ""},     {"name", {"1"}, false, ""},
      {"level", {"1", "Archer"}, false, ""},     {"name", {"1", " raw \"cell\" "}, true, " raw \"cell\" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    value = "old";
    EXPECT_EQ(table->TryGetColumnStringValue(c.column, c.row, value), c.found);
    EXPECT_EQ(value, c.value);
  }
}

// Typed reads follow the invariant number rules; a failed read answers false and zero.
TEST_F(ColumnTables, TypedReads) {
  table->OnData(TableRows{{"v"}, {"x"}});
  struct Case {
    std::string cell;
    bool intOk;
    std::int32_t asInt;
    bool doubleOk;
    double asDouble;
  };
  // An integer read accepts any notation whose value is whole and in range: "12.0" and "2.5E2"
  // pass, "12.5" and "1e-1" do not. Commas are dropped as group separators wherever they stand, so
  // "1,5" reads as 15. A trailing minus or parentheses make a number negative. 3000000000 is above
  // the 32-bit limit of 2147483647 and fails only as an int.
  const std::vector<Case> cases = {
      {"12", true, 12, true, 12.0},
      {"12.0", true, 12, true, 12.0},
      {"12.5", false, 0, true, 12.5},
      {"1,5", true, 15, true, 15.0},  // the comma-five pair: TryGetDouble reads 1.5
      {"1,000,000", true, 1000000, true, 1e6},
      {" -7 ", true, -7, true, -7.0},
      {"7-", true, -7, true, -7.0},
      {"(7)", true, -7, true, -7.0},
      {"2.5E2", true, 250, true, 250.0},
      {"1e-1", false, 0, true, 0.1},
      {"+4", true, 4, true, 4.0},
      {"3000000000", false, 0, true, 3e9},
      {"seven", false, 0, false, 0.0},
      {"", false, 0, false, 0.0},
      {"1 2", false, 0, false, 0.0},
      {"\xFF", false, 0, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const TableRow row{c.cell};
    // The outputs start at 99, a value no case expects, so a failed read that forgot to write zero
    // would be caught.
    std::int32_t asInt = 99;
    double asDouble = 99;
    EXPECT_EQ(table->TryGetColumnIntValue("v", row, asInt), c.intOk);
    EXPECT_EQ(asInt, c.asInt);
    EXPECT_EQ(table->TryGetColumnDoubleValue("v", row, asDouble), c.doubleOk);
    EXPECT_DOUBLE_EQ(asDouble, c.asDouble);
    std::int64_t asLong = 99;
    // The 64-bit read accepts what the 32-bit one does, plus the one case that is whole but too
    // large for 32 bits.
    EXPECT_EQ(table->TryGetColumnLongValue("v", row, asLong), c.intOk || c.cell == "3000000000");
    float asFloat = 99;
    EXPECT_EQ(table->TryGetColumnFloatValue("v", row, asFloat), c.doubleOk);
    EXPECT_FLOAT_EQ(asFloat, static_cast<float>(c.asDouble));
  }
  // Two rules for the comma exist side by side: the column reads drop it and give 15, while this
  // static helper takes it as the decimal point. A change to either must leave the other as it is.
  EXPECT_DOUBLE_EQ(RemoteData::TryGetDouble("1,5"), 1.5);

  const std::vector<std::pair<std::string, bool>> bools = {{"true", true}, {" FALSE ", false}, {"True", true}};
  for (const auto& [cell, expected] : bools) {
    // Starts at the opposite of the expected value, so an output that was never written fails the
    // check.
    bool value = !expected;
    EXPECT_TRUE(table->TryGetColumnBoolValue("v", {cell}, value)) << cell;
    EXPECT_EQ(value, expected) << cell;
  }
  bool value = true;
  // Only the words count as booleans, in any of the tried letter cases; "1" is refused and the
  // output falls back to false.
  EXPECT_FALSE(table->TryGetColumnBoolValue("v", {"1"}, value));
  EXPECT_FALSE(value);
  EXPECT_FALSE(table->TryGetColumnBoolValue("missing", {"true"}, value));
}

// Whatever text arrives, the table either parses what it can read or keeps its records.
TEST_F(ColumnTables, MalformedTextNeverLosesRecords) {
  table->OnData(std::string("name\tcount\nArcher\t3"));
  ASSERT_EQ(table->units, (std::vector<UnitsInfo::Unit>{{"Archer", 3}}));
  struct Case {
    const char* name;
    std::string text;
    int begins;  // BeginParse calls (0: ignored, the old records stay)
    std::vector<UnitsInfo::Unit> units;
  };
  // A text needs at least two rows to be parsed, and only line feeds separate rows. "name\tcount"
  // is one row and is ignored, while a final line feed adds an empty second row, which is enough
  // to clear the old records. The text with lone carriage returns is again a single row. The
  // binary case is given its length of 11 to keep its zero bytes; its header has no "name" column,
  // so parsing starts but yields nothing.
  const std::vector<Case> cases = {
      {"header only", "name\tcount", 0, {{"Archer", 3}}},
      {"header and final line feed", "name\tcount\n", 1, {}},
      {"empty", "", 0, {{"Archer", 3}}},
      {"crlf line ends", "name\tcount\r\nMage\t2\r\n", 1, {{"Mage", 2}}},
      {"lone carriage returns are no line break", "name\tcount\rMage\t2\r", 0, {{"Archer", 3}}},
      {"blank and short rows", "name\tcount\n\nMage\n\t\nKnight\tx", 1, {{"Mage", 0}, {"Knight", 0}}},
      {"invalid UTF-8",
       "name\tcount\n\xC3\x28\t\xFF\n\xF0\x9F\x98\x80\t1",
       1,
       {{"\xC3\x28", 0}, {"\xF0\x9F\x98\x80", 1}}},
      {"binary garbage", std::string("\x00\x01\t\n\xFF\x00name\n", 11), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the Archer record back before each case. The counter is zeroed only afterwards, so that
    // this parse is not counted.
    table->OnData(std::string("name\tcount\nArcher\t3"));
    table->begins = 0;
    table->OnData(c.text);
    EXPECT_EQ(table->begins, c.begins);
    EXPECT_EQ(table->units, c.units);
  }
  EXPECT_THAT(log.Errors(), IsEmpty());
}

// Every data row reaches ParseLine, blank ones included; the header row does not.
TEST_F(ColumnTables, ParseLineSeesEveryDataRow) {
  // Four data rows follow the header. The rows {""} and {} are seen but give no unit, and the
  // surplus cell in the last row is ignored. With no count column, both units get 0.
  table->OnData(TableRows{{"name"}, {""}, {"a"}, {}, {"b", "extra"}});
  EXPECT_EQ(table->begins, 1);
  EXPECT_EQ(table->lines, 4);
  EXPECT_EQ(table->units, (std::vector<UnitsInfo::Unit>{{"a", 0}, {"b", 0}}));
}

// A fetched sheet that faults the parser part-way: the records read before the fault stay,
// the error names the asset, the game goes on.
TEST_F(ColumnTables, ParserFaultKeepsThePartialRecords) {
  auto client = std::make_unique<TestSupport::FakeTableServer>();
  client->Answer(
      "http://127.0.0.1:8765/Units.tsv",
      TestSupport::FakeResponse::Ok("text/tab-separated-values", "name\tcount\nMage\t1\nboom\t2\nKnight\t3"));
  // The client is in place before FetchData, which only starts the request; the answer is taken up
  // in the frames stepped below.
  app.SetHttpClient(std::move(client));
  table->SetDataUrl("http://127.0.0.1:8765/Units.tsv");
  table->FetchData();
  app.Step(1.0f / 60.0f);
  app.Step(1.0f / 60.0f);
  // Mage was stored before "boom" threw, and Knight after it is never read.
  EXPECT_EQ(table->units, (std::vector<UnitsInfo::Unit>{{"Mage", 1}}));
  EXPECT_THAT(log.Errors(), ElementsAre("Units: Cannot read the data: unit boom cannot be read"));
  // A fetch whose sheet faults does not make the table ready, even though part of its records were
  // taken over.
  EXPECT_FALSE(table->IsReady());
}

// Table assets are data: the file names the type, address, time-out, fetch mode and shipped
// table; the root scope hands each out as its own type, as ColumnRemoteData and as RemoteData;
// the balance tables are initialised with the scope; F5 fetches every table again.
class TablesAsData : public testing::Test {
 protected:
  TablesAsData() {
    // copy_file does not create missing folders, so the target folder comes first.
    fs::create_directories(content.Path() / "settings");
    fs::copy_file(fs::path(MERGECAMP_SOURCE_DIR) / "data" / "settings" / "Storage.json",
                  content.Path() / "settings" / "Storage.json");
    // The comment line inside the JSON belongs to the fixture: the asset reader has to accept it.
    content.Write("assets/Tables/Units.json", R"({
      // A fixture table, fetched again from the test's own server.
      "$type": "UnitsInfo", "dataUrl": "http://127.0.0.1:8765/Units.tsv", "timeout": 3,
      "fetchBehaviour": "Manual", "table": "Test/Units"})");
    content.Write("assets/Tables/Waves.json",
                  R"({"$type": "WavesInfo", "table": "Test/Waves", "fetchBehaviour": "OnInit",
      "dataUrl": "http://127.0.0.1:8765/Waves.tsv"})");
    // Units is listed twice and Waves not at all, so that a test can tell a single initialisation
    // from a repeated one and see a table the balance does not know.
    content.Write("assets/Balance.json", R"({"$type": "Balance", "tables": ["Tables/Units", "Tables/Units"]})");
    // The shipped sheets hold other names than the server's answers: Archer and Mage against
    // Knight, "first" against "second". The records therefore tell which source a table was read
    // from.
    content.Write("tables/Test/Units.tsv", "name\tcount\nArcher\t3\nMage\t1\n");
    content.Write("tables/Test/Waves.tsv", "name\tcount\nfirst\t5\n");
    // The order of infos is the order in which ResolveAll later returns the tables.
    content.Write("scenes/Root.json", R"({"objects": [{"name": "Scope", "components": [
      {"type": "ProjectRootScopeContext", "infos": ["Balance", "Tables/Units", "Tables/Waves"]},
      {"type": "TablesRefetchKey"}]}]})");
    Game::RegisterGameTypes(app);
    // The names given here are the "$type" values of the asset files, so they must be registered
    // before anything loads those files.
    app.Assets().Register<UnitsInfo>("UnitsInfo");
    app.Assets().Register<WavesInfo>("WavesInfo");
    auto client = std::make_unique<TestSupport::FakeTableServer>();
    // The application owns the server after SetHttpClient; this pointer is kept to ask which
    // requests were made.
    server = client.get();
    server->Answer("http://127.0.0.1:8765/Units.tsv",
                   TestSupport::FakeResponse::Ok("text/tab-separated-values; charset=utf-8", "name\tcount\nKnight\t7"));
    server->Answer("http://127.0.0.1:8765/Waves.tsv",
                   TestSupport::FakeResponse::Ok("text/plain", "name\tcount\nsecond\t6"));
    app.SetHttpClient(std::move(client));
  }

  // Loads the scene with the scope and returns that scope, which belongs to the component kept in
  // root. A failed load shows its error text in the report.
  Engine::DI::Scope& LoadRoot() {
    const auto result = app.Scenes().LoadSceneNow("Root");
    EXPECT_TRUE(result.Loaded) << result.Error;
    EXPECT_THAT(result.Problems, IsEmpty());
    root = app.Scenes().FindObjectOfType<Game::Scopes::ProjectRootScopeContext>(true);
    EXPECT_NE(root, nullptr);
    return *root->GetScope();
  }

  TestSupport::TempDir content;
  TestSupport::TempDir data;
  // The initialisers use the members above them: the two folders first, then the application, then
  // the capture of its log.
  Engine::Application app{TestSupport::SettingsFor(content.Path(), data.Path())};
  TestSupport::LogCapture log{app.GetLogger()};
  TestSupport::FakeTableServer* server = nullptr;
  Game::Scopes::ProjectRootScopeContext* root = nullptr;
};

TEST_F(TablesAsData, ResolveAsTheirTypesAndShipTheirRecords) {
  Engine::DI::Scope& scope = LoadRoot();
  auto& units = scope.Resolve<UnitsInfo>();
  auto& waves = scope.Resolve<WavesInfo>();
  EXPECT_EQ(units.GetDataUrl(), "http://127.0.0.1:8765/Units.tsv");
  EXPECT_EQ(units.GetTimeout(), 3);
  EXPECT_EQ(units.GetFetchBehaviour(), FetchBehaviour::Manual);
  EXPECT_EQ(waves.GetFetchBehaviour(), FetchBehaviour::OnInit);
  // The records come from the shipped sheets while the scene loads; no frame was stepped, so no
  // fetch can have supplied them.
  EXPECT_EQ(units.units, (std::vector<UnitsInfo::Unit>{{"Archer", 3}, {"Mage", 1}}));
  EXPECT_EQ(waves.units, (std::vector<UnitsInfo::Unit>{{"first", 5}}));

  // Addresses are compared, so each table is one shared object whichever type it is asked for by.
  EXPECT_THAT(scope.ResolveAll<RemoteData>(), ElementsAre(&units, &waves));
  EXPECT_THAT(scope.ResolveAll<ColumnRemoteData>(), ElementsAre(&units, &waves));
  // WavesInfo derives from UnitsInfo, but only what a registration exposes resolves.
  EXPECT_THAT(scope.ResolveAll<UnitsInfo>(), ElementsAre(&units));
  EXPECT_EQ(scope.Resolve<Game::Core::Controller::Balance>().Get<UnitsInfo>(), &units);
  // The fixture's scope has no audio template; nothing about the tables may warn.
  EXPECT_THAT(log.Warnings(), testing::ElementsAre(testing::HasSubstr("No audioController template")));
  EXPECT_THAT(log.Errors(), IsEmpty());
  // The tests that load the root announce the end of the run themselves before the fixture is
  // taken apart.
  app.Quitting.Invoke();
}

// A shipped sheet that faults the parser part-way: the asset is still made, with the records
// read before the fault, and the error names it.
TEST_F(TablesAsData, ShippedTableThatFaultsKeepsWhatItRead) {
  // Written before the asset is first asked for, since Load reads the file at that moment. It
  // names no address, so the shipped sheet is its only source.
  content.Write("assets/Tables/Broken.json", R"({"$type": "UnitsInfo", "table": "Test/Broken"})");
  content.Write("tables/Test/Broken.tsv", "name\tcount\nArcher\t3\nboom\t1\nMage\t2\n");
  auto* broken = dynamic_cast<UnitsInfo*>(app.Assets().Load("Tables/Broken", nullptr).Value);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->units, (std::vector<UnitsInfo::Unit>{{"Archer", 3}}));
  EXPECT_THAT(log.Errors(), ElementsAre("Broken: Cannot read the data: unit boom cannot be read"));
  // Init makes the table ready although its sheet broke off after Archer, unlike a faulted fetch,
  // which leaves it not ready.
  broken->Init();
  EXPECT_TRUE(broken->IsReady());
}

// Balance lists Units twice and not Waves: Units is initialised once (no fetch in mode
// Manual), Waves is left to its owner.
TEST_F(TablesAsData, ScopeInitialisesTheBalanceTablesOnce) {
  Engine::DI::Scope& scope = LoadRoot();
  auto& units = scope.Resolve<UnitsInfo>();
  auto& waves = scope.Resolve<WavesInfo>();
  EXPECT_TRUE(units.IsReady());
  EXPECT_FALSE(waves.IsReady());
  const auto infos = log.Texts(Engine::LogType::Log);
  // Counting the message shows that the second mention of Units in the balance did not initialise
  // it again; IsReady alone could not tell.
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Units: Initializing with no auto-fetching"), 1);
  // Loading the scene sends no request: Units is in mode Manual, and Waves has not been
  // initialised.
  EXPECT_THAT(server->Gets(), IsEmpty());
  app.Quitting.Invoke();
}

TEST_F(TablesAsData, F5FetchesEveryTableAgain) {
  Engine::DI::Scope& scope = LoadRoot();
  auto& units = scope.Resolve<UnitsInfo>();
  auto& waves = scope.Resolve<WavesInfo>();
  // A frame without the key shows that nothing is fetched on its own, so the requests below come
  // from F5.
  app.Step(1.0f / 60.0f);
  EXPECT_THAT(server->Gets(), IsEmpty());

  // The press is seen by the first frame and released before the next, so the fetch is started
  // once. The remaining frames let the answers arrive.
  app.GetInput().PressKey(Engine::KeyCode::F5);
  app.Step(1.0f / 60.0f);
  app.GetInput().ReleaseKey(Engine::KeyCode::F5);
  app.Step(1.0f / 60.0f);
  app.Step(1.0f / 60.0f);
  // One request for each table, although the balance names Units twice and its mode is Manual.
  ASSERT_EQ(server->Gets().size(), 2u);
  EXPECT_THAT(log.Texts(Engine::LogType::Log), testing::Contains("Fetching 2 tables again"));
  // The fetched sheet replaces the shipped Archer and Mage and is not added to them.
  EXPECT_EQ(units.units, (std::vector<UnitsInfo::Unit>{{"Knight", 7}}));
  // Not typed as a table: read as tab-separated text all the same.
  EXPECT_EQ(waves.units, (std::vector<UnitsInfo::Unit>{{"second", 6}}));
  // Waves was never initialised by the scope; its successful fetch alone makes it ready.
  EXPECT_TRUE(waves.IsReady());
  app.Quitting.Invoke();
}

}  // namespace ColumnRemoteDataTests
