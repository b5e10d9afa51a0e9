/*
 * Checks how a Balance asset, a list of references to table assets, hands out a table by its C++
 * type. The Registry tests write small JSON tables and a list into a temporary folder, load the
 * list through the asset registry and ask it for types. The last test loads the shipped content
 * instead and takes the Balance from the application scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/DI/Scope.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/ProjectRootScopeContext.h"
#include "Support/SceneFixture.h"

namespace BalanceTests {

namespace fs = std::filesystem;
using Game::Core::Controller::Balance;

// Common base of the test tables. It is not registered as an asset type, but Get can still be
// asked for it, because matching goes by C++ type and not by the "$type" name.
class TableInfo : public Engine::Asset {
 public:
  int rows = 0;
};

class WavesInfo : public TableInfo {
 public:
  static constexpr auto Fields() { return std::tuple{Engine::Field("rows", &WavesInfo::rows)}; }
};

// Derives from WavesInfo: a request for WavesInfo must find it too.
class BossWavesInfo final : public WavesInfo {
 public:
  static constexpr auto Fields() { return std::tuple{Engine::Field("rows", &BossWavesInfo::rows)}; }
};

class ShopInfo final : public TableInfo {
 public:
  static constexpr auto Fields() { return std::tuple{Engine::Field("rows", &ShopInfo::rows)}; }
};

class Registry : public testing::Test {
 protected:
  Registry() : app(TestSupport::SettingsFor(dir.Path())) {
    Game::RegisterGameTypes(app);
    app.Assets().Register<WavesInfo>("WavesInfo");
    app.Assets().Register<BossWavesInfo>("BossWavesInfo");
    app.Assets().Register<ShopInfo>("ShopInfo");
  }

  // Each registry at its own path: a path is read once per application.
  Balance& LoadBalance(const std::string& tables, const std::string& path = "Game/Balance") {
    // The tables argument is raw JSON, an array with its brackets, pasted in as it is. The path
    // has neither folder nor extension: "Game/Balance" is written to assets/Game/Balance.json.
    dir.Write("assets/" + path + ".json", R"({"$type": "Balance", "tables": )" + tables + "}");
    auto* balance = dynamic_cast<Balance*>(app.Assets().Load(path, nullptr).Value);
    EXPECT_NE(balance, nullptr);
    return *balance;
  }

  // Must stay above app, whose settings are made from this folder's path during construction.
  TestSupport::TempDir dir;
  Engine::Application app;
};

// The first entry in list order that is the asked type, or derives from it, wins; gaps and
// entries of other types are passed over.
TEST_F(Registry, GetFindsTheFirstEntryOfTheTypeOrDerivedFromIt) {
  dir.Write("assets/Tables/Shop.json", R"({"$type": "ShopInfo", "rows": 1})");
  dir.Write("assets/Tables/Boss.json", R"({"$type": "BossWavesInfo", "rows": 2})");
  dir.Write("assets/Tables/Waves.json", R"({"$type": "WavesInfo", "rows": 3})");
  dir.Write("assets/Tables/Waves2.json", R"({"$type": "WavesInfo", "rows": 4})");
  const Balance& balance = LoadBalance(R"(["Tables/Shop", null, "Tables/Boss", "Tables/Waves", "Tables/Waves2"])");

  // The null entry counts: gaps keep their place in the list, and Get has to step over them.
  ASSERT_EQ(balance.Tables().size(), 5u);
  ASSERT_NE(balance.Get<WavesInfo>(), nullptr);
  EXPECT_EQ(balance.Get<WavesInfo>()->rows, 2);  // the derived table comes first
  EXPECT_EQ(balance.Get<BossWavesInfo>()->rows, 2);
  EXPECT_EQ(balance.Get<ShopInfo>()->rows, 1);
  EXPECT_EQ(balance.Get<TableInfo>()->rows, 1);  // an abstract base matches the first table
  // Each table derives from Engine::Asset, so the first entry, the shop, matches.
  EXPECT_EQ(balance.Get<Engine::Asset>()->GetPath(), "Tables/Shop");
}

TEST_F(Registry, TwoTablesOfOneTypeGiveTheFirstInListOrder) {
  dir.Write("assets/Tables/Waves.json", R"({"$type": "WavesInfo", "rows": 3})");
  dir.Write("assets/Tables/Waves2.json", R"({"$type": "WavesInfo", "rows": 4})");
  // Waves2 was written second and sorts second by name, but it is listed first, so its 4 rows win.
  EXPECT_EQ(LoadBalance(R"(["Tables/Waves2", "Tables/Waves"])").Get<WavesInfo>()->rows, 4);
}

TEST_F(Registry, GetIsNullWithoutATableOfTheType) {
  dir.Write("assets/Tables/Shop.json", R"({"$type": "ShopInfo", "rows": 1})");
  const Balance& balance = LoadBalance(R"(["Tables/Shop", null])");
  EXPECT_EQ(balance.Get<WavesInfo>(), nullptr);
  EXPECT_EQ(LoadBalance("[]", "Game/Empty").Get<ShopInfo>(), nullptr);
  // Made directly and not loaded from a file, so it has no entries to search.
  Balance made;
  EXPECT_TRUE(made.Tables().empty());
  EXPECT_EQ(made.Get<Engine::Asset>(), nullptr);
}

// The shipped start scene's application scope hands the shipped registry out.
TEST(ShippedBalance, TheApplicationScopeRegistersIt) {
  // Takes the run's own files, so that the shipped data folder serves only as content.
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(fs::path(MERGECAMP_SOURCE_DIR) / "data", data.Path()));
  Game::RegisterGameTypes(app);
  TestSupport::LogCapture log(app.GetLogger());
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Boot").Loaded);
  auto* root = app.Scenes().FindObjectOfType<Game::Scopes::ProjectRootScopeContext>(true);
  ASSERT_NE(root, nullptr);
  Balance* balance = root->GetScope()->TryResolve<Balance>();
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->GetPath(), "Balance");
  // An entry converts to false when it gives no usable table; its path is printed to name the
  // culprit.
  for (const auto& table : balance->Tables()) EXPECT_TRUE(table) << "unusable entry " << table.Path();
  EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
  app.Quitting.Invoke();
}

}  // namespace BalanceTests
