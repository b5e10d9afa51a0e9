/*
 * Writes small JSON files into a temporary directory and checks what the asset registry makes of
 * them, both when asked directly and when a scene, a template or another asset refers to them by
 * path. The asset types below cover an abstract base, concrete kinds, a type that refers to itself
 * and one that is never registered. The fixture registers the rest before a test loads anything.
 * Files must be written before their first load, because an asset is read once and then shared.
 * Problems are checked through the load result or the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Assets/Asset.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace AssetTests {

using Engine::AssetRef;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A remote table of the kind a balance registry lists: abstract, with concrete kinds below.
class TableInfo : public Engine::Asset {
 public:
  std::string dataUrl;
  int timeout = 5;
  // Makes the type abstract, so no file can be read as a plain TableInfo; each entry needs a
  // concrete type named in its own file.
  virtual std::string Kind() const = 0;
};

class BuildingsInfo : public TableInfo {
 public:
  int floors = 1;
  std::string Kind() const override { return "buildings"; }
  // Inherited members have to be listed again, as a type's fields are just those its own Fields
  // names.
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("dataUrl", &BuildingsInfo::dataUrl),
                      Engine::Field("timeout", &BuildingsInfo::timeout),
                      Engine::Field("floors", &BuildingsInfo::floors)};
  }
};

class WorkersInfo : public TableInfo {
 public:
  std::string Kind() const override { return "workers"; }
  // The inherited timeout is not listed, so a file that sets it gets a warning about an unknown
  // field.
  static constexpr auto Fields() { return std::tuple{Engine::Field("dataUrl", &WorkersInfo::dataUrl)}; }
};

// Never registered: read as itself where a field implies it.
class Tuning : public Engine::Asset {
 public:
  int startCoins = 100;
  // Pointing to its own type lets tests build chains and loops of assets.
  AssetRef<Tuning> fallback;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("startCoins", &Tuning::startCoins), Engine::Field("fallback", &Tuning::fallback)};
  }
};

class Balance : public Engine::Asset {
 public:
  std::vector<AssetRef<TableInfo>> tables;
  static constexpr auto Fields() { return std::tuple{Engine::Field("tables", &Balance::tables)}; }
};

class BalanceView : public Engine::Component {
 public:
  AssetRef<Balance> balance;
  AssetRef<Tuning> tuning;
  AssetRef<BuildingsInfo> buildings;
  std::vector<AssetRef<TableInfo>> infos;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("balance", &BalanceView::balance), Engine::Field("tuning", &BalanceView::tuning),
                      Engine::Field("buildings", &BalanceView::buildings), Engine::Field("infos", &BalanceView::infos)};
  }
};

class Assets : public testing::Test {
 protected:
  Assets() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    // These names are what "$type" may say in a file. Tuning is left out, so it is found only
    // where the caller or a field implies it.
    app.Assets().Register<BuildingsInfo>("BuildingsInfo");
    app.Assets().Register<WorkersInfo>("WorkersInfo");
    app.Assets().Register<Balance>("Balance");
    app.Components().Register<BalanceView>("BalanceView");
  }

  // Adds the folder and the extension, so tests name files by the same path the registry uses.
  void Write(const std::string& path, const std::string& text) { dir.Write("assets/" + path + ".json", text); }
  std::string File(const std::string& path) { return app.Assets().FileOf(path); }
  // The implied type is used when the file names none; with the default of null the file has to
  // name its own.
  Engine::AssetRegistry::LoadResult Load(const std::string& path, const Engine::AssetRegistry::Type* implied = nullptr) {
    return app.Assets().Load(path, implied);
  }
  // The fields are pasted into the component's JSON object after its type, so they must be written
  // as members separated by commas, without braces.
  BalanceView& LoadView(const std::string& fields) {
    // The last argument is the name that warnings about this scene begin with.
    app.Scenes().LoadSceneFromText("View", R"({"objects": [{"name": "V", "components": [{"type": "BalanceView", )" +
                                               fields + "}]}]}",
                                   "View.json");
    return *app.Scenes().Find("V")->GetComponent<BalanceView>();
  }

  // The order matters: the application is built on the directory and the log on the application,
  // and they are destroyed the other way round.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
};

TEST_F(Assets, FilesNameTheirTypeAndSeveralHoldOneType) {
  Write("Tables/Buildings", R"({"$type": "BuildingsInfo", "dataUrl": "https://a", "floors": 3})");
  Write("Tables/Barracks", R"(// comments are allowed
                              {"$type": "BuildingsInfo", "dataUrl": "https://b"})");
  Write("Tables/Workers", R"({"$type": "WorkersInfo", "dataUrl": "https://w", "timeout": 9})");

  // The result holds a pointer to the base type. The cast gives null both for a failed load and
  // for an asset of another type, so the asserts below catch either.
  auto* buildings = dynamic_cast<BuildingsInfo*>(Load("Tables/Buildings").Value);
  auto* barracks = dynamic_cast<BuildingsInfo*>(Load("Tables/Barracks").Value);
  ASSERT_NE(buildings, nullptr);
  ASSERT_NE(barracks, nullptr);
  EXPECT_NE(buildings, barracks);
  EXPECT_EQ(buildings->dataUrl, "https://a");
  EXPECT_EQ(buildings->floors, 3);
  EXPECT_EQ(barracks->dataUrl, "https://b");
  EXPECT_EQ(barracks->floors, 1);  // absent: the default stays
  // The name is the last part of the path.
  EXPECT_EQ(buildings->GetName(), "Buildings");
  EXPECT_EQ(buildings->GetPath(), "Tables/Buildings");
  EXPECT_EQ(buildings->TypeName(), "BuildingsInfo");
  EXPECT_EQ(&buildings->GetApplication(), &app);

  // WorkersInfo has no "timeout" field of its own.
  ASSERT_NE(dynamic_cast<WorkersInfo*>(Load("Tables/Workers").Value), nullptr);
  // An unknown field costs a warning, not the asset: the load above still succeeded.
  EXPECT_THAT(log.Warnings(), ElementsAre(File("Tables/Workers") + ": timeout: unknown field \"timeout\" of WorkersInfo"));

  // Read once: a changed file does not change the asset everything already shares.
  Write("Tables/Buildings", R"({"$type": "WorkersInfo"})");
  EXPECT_EQ(Load("Tables/Buildings").Value, buildings);
  EXPECT_EQ(app.Assets().Loaded("Tables/Buildings"), buildings);
  EXPECT_EQ(app.Assets().Loaded("Tables/Unread"), nullptr);
}

TEST_F(Assets, UnusableFilesAreNotRead) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    // The start of the message after the file name. For malformed JSON the parser's own details
    // follow, so only the start is compared.
    const char* error;
    bool missing;
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, ": cannot read the file: it does not exist", true},
      {"malformed", R"({"$type": )", ": malformed JSON: ", false},
      {"not an object", "[1, 2]", ": expected an object of the asset's fields", false},
      {"unknown type", R"({"$type": "Buildings"})", ": $type: unknown asset type \"Buildings\"", false},
      {"type not a string", R"({"$type": 3})", ": $type: expected the name of a registered asset type", false},
      {"no type", R"({"dataUrl": "x"})", ": no \"$type\" names the asset's type", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the file name, which keeps each case on a path of its own.
    const std::string path = std::string("Broken/") + c.name;
    if (c.text != nullptr) Write(path, c.text);
    const auto result = Load(path);
    EXPECT_EQ(result.Value, nullptr);
    EXPECT_EQ(result.Missing, c.missing);
    EXPECT_THAT(result.Error, testing::StartsWith(File(path) + c.error));
    // A failed load leaves nothing behind under its path.
    EXPECT_EQ(app.Assets().Loaded(path), nullptr);
  }
  // A way out of the folder, an absolute path, an empty path and an empty part in the middle are
  // all turned down by their form and count as missing.
  for (const char* path : {"../Tables/Buildings", "/etc/passwd", "", "Tables//Buildings"}) {
    SCOPED_TRACE(path);
    const auto result = Load(path);
    EXPECT_EQ(result.Value, nullptr);
    EXPECT_TRUE(result.Missing);
    EXPECT_THAT(result.Error, HasSubstr("is not a valid asset path"));
  }
}

TEST_F(Assets, RegistrationNamesOneTypeEach) {
  // Registering the same type under the same name again is accepted and logs nothing.
  EXPECT_TRUE(app.Assets().Register<BuildingsInfo>("BuildingsInfo"));
  // The name is already taken by another type.
  EXPECT_FALSE(app.Assets().Register<WorkersInfo>("BuildingsInfo"));
  // The type already has another name.
  EXPECT_FALSE(app.Assets().Register<BuildingsInfo>("Buildings"));
  // Refused because "$type" is the key that names the type in a file.
  EXPECT_FALSE(app.Assets().Register<Tuning>("$type"));
  EXPECT_EQ(log.Errors().size(), 3u);
  // A refused registration leaves no entry, and the first owner of a name keeps it.
  EXPECT_EQ(app.Assets().Find("Buildings"), nullptr);
  EXPECT_EQ(app.Assets().Find("BuildingsInfo")->Index, std::type_index(typeid(BuildingsInfo)));
}

TEST_F(Assets, SceneFieldsReferToAssetsByPath) {
  Write("Game/Balance", R"({"$type": "Balance", "tables": ["Tables/Buildings", null, "Tables/Workers"]})");
  Write("Tables/Buildings", R"({"$type": "BuildingsInfo", "floors": 2})");
  Write("Tables/Workers", R"({"$type": "WorkersInfo"})");
  // No "$type": the field's type is the asset's type.
  Write("Tuning", R"({"startCoins": 250})");

  // Reading the scene also reads what its assets refer to: the two tables are loaded through
  // Game/Balance as well as through the view's own fields.
  BalanceView& view = LoadView(
      R"("balance": "Game/Balance", "tuning": "Tuning", "buildings": "Tables/Buildings",
         "infos": ["Tables/Workers", "Tables/Buildings", null])");
  EXPECT_THAT(log.Warnings(), IsEmpty());
  ASSERT_TRUE(view.balance);
  EXPECT_EQ(view.balance.Path(), "Game/Balance");
  ASSERT_TRUE(view.tuning);
  EXPECT_EQ(view.tuning->startCoins, 250);
  // Never registered, so its name comes from the C++ type itself.
  EXPECT_EQ(view.tuning->TypeName(), Engine::TypeNameOf<Tuning>());

  // A list of an abstract type holds each file's own type, in list order, with the gaps kept.
  const std::vector<AssetRef<TableInfo>>& tables = view.balance->tables;
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0]->Kind(), "buildings");
  EXPECT_FALSE(tables[1]);
  EXPECT_EQ(tables[2]->Kind(), "workers");
  ASSERT_EQ(view.infos.size(), 3u);
  EXPECT_EQ(view.infos[0]->Kind(), "workers");
  EXPECT_FALSE(view.infos[2]);
  // One asset per path, whoever asks.
  EXPECT_EQ(view.infos[1].Get(), view.buildings.Get());
  // The reference inside the Balance file and the one in the scene lead to the same object.
  EXPECT_EQ(tables[0].Get(), view.buildings.Get());
  EXPECT_EQ(view.buildings->floors, 2);
}

TEST_F(Assets, BadReferencesAreReportedWhereTheyAreWritten) {
  Write("Tables/Workers", R"({"$type": "WorkersInfo"})");
  Write("Broken", R"({"$type": )");
  BalanceView& view = LoadView(
      R"("buildings": "Tables/Workers", "tuning": "Nowhere", "infos": ["Broken", 7, "Tables/Workers"],
         "balance": "Tables/Workers")");
  const std::string at = "View.json: objects[0].components[0].";
  // The warnings follow the order of the scene text, where balance comes last, and not that of
  // BalanceView's Fields, where it comes first.
  EXPECT_THAT(log.Warnings(),
              ElementsAre(at + "buildings: asset \"Tables/Workers\" is a WorkersInfo, not a BuildingsInfo",
                          at + "tuning: asset \"Nowhere\" not loaded: " + File("Nowhere") +
                              ": cannot read the file: it does not exist",
                          testing::StartsWith(at + "infos[0]: asset \"Broken\" not loaded: " + File("Broken") +
                                              ": malformed JSON: "),
                          at + "infos[1]: expected the path of an asset, like \"Tables/Buildings\", or null",
                          at + "balance: asset \"Tables/Workers\" is a WorkersInfo, not a Balance"));
  EXPECT_FALSE(view.buildings);
  // An empty reference still knows the path that was written.
  EXPECT_EQ(view.buildings.Path(), "Tables/Workers");
  EXPECT_FALSE(view.tuning);
  // Bad entries stay in the list as empty references, so the good one keeps its index 2.
  ASSERT_EQ(view.infos.size(), 3u);
  EXPECT_TRUE(view.infos[2]);
  EXPECT_FALSE(view.balance);
}

TEST_F(Assets, AssetsMayReferToEachOtherAndThemselves) {
  Write("Loop/A", R"({"startCoins": 1, "fallback": "Loop/B"})");
  Write("Loop/B", R"({"startCoins": 2, "fallback": "Loop/A"})");
  Write("Loop/Self", R"({"startCoins": 3, "fallback": "Loop/Self"})");
  // The field implies Tuning for Loop/A, and each fallback field does the same for the next file,
  // so none of them needs a "$type".
  BalanceView& view = LoadView(R"("tuning": "Loop/A")");
  EXPECT_THAT(log.Warnings(), IsEmpty());
  Tuning* a = view.tuning.Get();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->fallback);
  EXPECT_EQ(a->fallback->startCoins, 2);
  // The loop closes on the same object. That works only if an asset can be found by its path while
  // its own fields are still being read.
  EXPECT_EQ(a->fallback->fallback.Get(), a);

  auto* self = dynamic_cast<Tuning*>(Load("Loop/Self", app.Assets().Implied<Tuning>()).Value);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->fallback.Get(), self);
}

TEST_F(Assets, LongChainsOfUnreadAssetsAreCut) {
  // Eight files more than may be read at once, so the cut comes well before the chain's last file,
  // whose fallback names a file that does not exist.
  constexpr int length = Engine::AssetRegistry::MaxDepth + 8;
  for (int i = 0; i < length; ++i) {
    Write("Chain/" + std::to_string(i), R"({"startCoins": )" + std::to_string(i) + R"(, "fallback": "Chain/)" +
                                            std::to_string(i + 1) + "\"}");
  }
  auto* first = dynamic_cast<Tuning*>(Load("Chain/0", app.Assets().Implied<Tuning>()).Value);
  ASSERT_NE(first, nullptr);
  // At most MaxDepth assets are being read at once: the last of them keeps an empty field.
  constexpr int depth = Engine::AssetRegistry::MaxDepth;
  int links = 0;
  // Counts steps between assets, not assets. With a limit of 4, files 0 to 3 would be read, giving
  // 3 links, and file 3 would report that file 4 was not read.
  for (Tuning* at = first; at->fallback; at = at->fallback.Get()) ++links;
  EXPECT_EQ(links, depth - 1);
  const std::string last = "Chain/" + std::to_string(depth - 1);
  const std::string cut = "Chain/" + std::to_string(depth);
  // Exactly one warning: past the cut nothing is tried, so the later files report nothing.
  EXPECT_THAT(log.Warnings(), ElementsAre(File(last) + ": fallback: asset \"" + cut + "\" not loaded: " + File(cut) +
                                          ": not read: assets refer to each other deeper than " +
                                          std::to_string(depth) + " levels"));
  // What was cut is read when something asks for it later.
  EXPECT_NE(Load(cut, app.Assets().Implied<Tuning>()).Value, nullptr);
}

TEST_F(Assets, CopiesAndTemplatesShareTheAsset) {
  Write("Tuning", R"({"startCoins": 7})");
  dir.Write("templates/Shop.json", R"({"name": "Shop", "components": [{"type": "BalanceView", "tuning": "Tuning"}]})");
  BalanceView& view = LoadView(R"("tuning": "Tuning")");
  // One instance is built from a template file and the other copied from a live object; both must
  // point to the asset the scene already loaded.
  Engine::GameObject* placed = app.Scenes().Instantiate("Shop");
  ASSERT_NE(placed, nullptr);
  Engine::GameObject* copy = Engine::Object::Instantiate(view.GetGameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_THAT(log.Warnings(), IsEmpty());
  EXPECT_EQ(placed->GetComponent<BalanceView>()->tuning.Get(), view.tuning.Get());
  EXPECT_EQ(copy->GetComponent<BalanceView>()->tuning.Get(), view.tuning.Get());
  // A reference is written back as its path, not as the asset's contents.
  EXPECT_EQ(Engine::ToJson(view.tuning), "Tuning");
}

TEST_F(Assets, AReferenceReadsEmptyOnceItsAssetIsGone) {
  Write("Tuning", "{}");
  auto loaded = Load("Tuning", app.Assets().Implied<Tuning>());
  const AssetRef<Tuning> ref(dynamic_cast<Tuning*>(loaded.Value));
  ASSERT_TRUE(ref);
  // Release hands over ownership, and the reset destroys the asset at once. From here on
  // loaded.Value points to nothing valid and must not be used; the reference notices by itself.
  app.Assets().Release(*loaded.Value).reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(app.Assets().Loaded("Tuning"), nullptr);
  // The next reader reads the file again.
  EXPECT_NE(Load("Tuning", app.Assets().Implied<Tuning>()).Value, nullptr);
}

}  // namespace AssetTests

namespace AssetTests {

TEST_F(Assets, LoadAllReadsEveryFileOfAFolderInPathOrder) {
  Write("Texts/b", R"({"$type": "BuildingsInfo", "floors": 2})");
  Write("Texts/a", R"({"$type": "WorkersInfo"})");
  Write("Texts/Deep/c", R"({"$type": "BuildingsInfo"})");
  Write("Texts/broken", R"({"$type": )");
  dir.Write("assets/Texts/notes.txt", "not an asset");
  Write("Other/d", R"({"$type": "BuildingsInfo"})");

  const auto results = app.Assets().LoadAll("Texts");
  std::vector<std::string> paths;
  // A file that failed has no asset to ask for its path, so the file name stands in for it.
  for (const auto& result : results) paths.push_back(result.Value != nullptr ? result.Value->GetPath() : result.File);
  // Subfolders are included and the text file is skipped. Capital letters sort before small ones,
  // which puts Deep/c ahead of a.
  EXPECT_THAT(paths, ElementsAre("Texts/Deep/c", "Texts/a", "Texts/b", File("Texts/broken")));
  EXPECT_THAT(results[3].Error, HasSubstr(File("Texts/broken")));
  // The same assets a path finds: read once.
  EXPECT_EQ(results[2].Value, Load("Texts/b").Value);
  // This file exists but lies outside the folder, and Loaded only looks up what has been read, so
  // it finds nothing.
  EXPECT_EQ(app.Assets().Loaded("Other/d"), nullptr);

  // Without a type in the file, the implied one.
  Write("Implied/e", R"({"floors": 4})");
  const auto implied = app.Assets().LoadAll("Implied", app.Assets().Implied<BuildingsInfo>());
  ASSERT_EQ(implied.size(), 1u);
  ASSERT_NE(dynamic_cast<BuildingsInfo*>(implied[0].Value), nullptr);
  EXPECT_EQ(dynamic_cast<BuildingsInfo*>(implied[0].Value)->floors, 4);

  // A folder that does not exist or is not a valid path gives an empty list rather than a failed
  // result.
  for (const char* folder : {"Missing", "../assets", "", "/etc"}) {
    EXPECT_THAT(app.Assets().LoadAll(folder), IsEmpty()) << folder;
  }
}

}  // namespace AssetTests
