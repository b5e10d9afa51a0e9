/*
 * Follows a stat upgrade from its price sheet to the multiplier a unit reads. The fixture parses a
 * small sheet into a balance registry, and a controller built over that registry, a wallet and the
 * battle slot offers one upgrade state per stat. A purchase takes coins from the wallet, raises
 * the level held in the slot and raises an event that units listen to. The tests clear the slot's
 * dirty bit or set the coin stock just before the step under test, so that a result has one
 * possible cause. Saved levels must be in the slot before the controller is initialised.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Battle/Controller/UnitStatsController.h"
#include "Game/Battle/Controller/UpgradeState.h"
#include "Game/Battle/Data/BattleSlot.h"
#include "Game/Battle/Data/UnitStatUpgradesInfo.h"
#include "Game/Battle/ViewController/EntityStatsModifier.h"
#include "Game/Battle/ViewController/UnitStatsModifier.h"
#include "Game/Core/Controller/Balance.h"
#include "Quillfern/Persistence/SlotBase.h"
#include "Support/SceneFixture.h"

namespace UnitStatsTests {

using Game::Battle::Controller::IUpgradeWallet;
using Game::Battle::Controller::UnitStatsController;
using Game::Battle::Controller::UpgradeState;
using Game::Battle::Data::BattleSlot;
using Game::Battle::Data::StatUpgrade;
using Game::Battle::Data::UnitStatUpgradesInfo;
using Game::Battle::Data::UpgradeType;
using Game::Battle::ViewController::EntityStatsModifier;
using Game::Battle::ViewController::UnitStatsModifier;

// The stock as the resources service keeps it: an id never held reads 0, spending below 0 is
// refused.
class Wallet final : public IUpgradeWallet {
 public:
  std::map<std::string, double> Stock;
  // Looks the id up with find, so that asking for an unknown resource does not add it to the
  // stock.
  double GetResource(const std::string& id) const override {
    const auto found = Stock.find(id);
    return found != Stock.end() ? found->second : 0.0;
  }
  // An amount equal to the stock is enough: 250 coins buy a level priced at 250.
  bool HasEnoughResource(const std::string& id, double amount) const override { return amount <= GetResource(id); }
  bool TryAddResource(const std::string& id, double amount) override {
    // A negative amount spends. The sum is tested before the stock is written, so a refusal
    // changes nothing: 120 with -100 leaves 20, while 99 with -100 would give -1 and is turned
    // down.
    if (GetResource(id) + amount < 0) return false;
    Stock[id] += amount;
    return true;
  }
};

// Attack levels (0, x1), (100, x1.2), (250, x1.5); attack rate a single level; hit points
// x1 then x1.5.
constexpr const char* Sheet =
    "Attack price\tAttack multiplier\tAttack Rate price\tAttack Rate multiplier\tHP price\tHP multiplier\n"
    "0\t1\t0\t1\t0\t1\n"
    "100\t1.2\t\t\t40\t1.5\n"
    "250\t1.5\t\t\t\t\n";

// The members are built in the order they are declared and destroyed in reverse, so the
// application exists before the table and the slot and outlives them. The table likewise outlives
// the registry that is given its address.
class UnitStats : public testing::Test {
 protected:
  UnitStats() {
    upgrades.OnData(std::string(Sheet));
    balance.SetTables({&upgrades});
  }

  // A controller over the slot, initialised and started as the location scope does.
  std::unique_ptr<UnitStatsController> MakeController(const Game::Core::Controller::Balance* registry) {
    // Takes the registry as a parameter so that a test can pass an empty one. The controller is
    // handed plain pointers to fixture members. A test's local controller is gone before the
    // fixture is, so those pointers stay valid for its whole life.
    auto controller = std::make_unique<UnitStatsController>(&wallet, registry, slot.get());
    controller->Initialize();
    controller->Start();
    return controller;
  }

  Engine::Application app{Engine::ApplicationSettings{}};
  TestSupport::LogCapture log{app.GetLogger()};
  UnitStatUpgradesInfo upgrades;
  Game::Core::Controller::Balance balance;
  Wallet wallet;
  std::unique_ptr<BattleSlot> slot = Quillfern::Persistence::MakeSlot<BattleSlot>();
};

// The level is clamped to the list: 7 in a list of three reads the last entry (250, x1.5) and -1
// reads the first. An empty or null list answers multiplier 1 and price 0, so callers need no
// check of their own.
TEST(UpgradeLists, MultiplierAndPriceOfALevel) {
  const std::vector<StatUpgrade> levels{{0, 1}, {100, 1.2f}, {250, 1.5f}};
  const std::vector<StatUpgrade> none;
  struct Case {
    const std::vector<StatUpgrade>* List;
    int Level;
    float Multiplier;
    float Price;
  };
  for (const Case& c :
       {Case{&levels, 0, 1, 0}, Case{&levels, 1, 1.2f, 100}, Case{&levels, 2, 1.5f, 250}, Case{&levels, 7, 1.5f, 250},
        Case{&levels, -1, 1, 0}, Case{&none, 0, 1, 0}, Case{nullptr, 1, 1, 0}}) {
    EXPECT_FLOAT_EQ(UpgradeState::GetMultiplier(c.List, c.Level), c.Multiplier) << c.Level;
    EXPECT_FLOAT_EQ(UpgradeState::GetPrice(c.List, c.Level), c.Price) << c.Level;
  }
}

TEST_F(UnitStats, BuyingAttackWalksItsLevelsAndPaysInCoins) {
  auto controller = MakeController(&balance);
  UpgradeState& attack = *controller->AttackUpgrade();
  EXPECT_EQ(attack.Type(), UpgradeType::Attack);
  EXPECT_EQ(attack.CurrentLevel(), 0);
  EXPECT_FLOAT_EQ(attack.Modifier(), 1);
  // The next price belongs to the level after the current one: 100 while at level 0, then 250 at
  // level 1.
  EXPECT_FLOAT_EQ(attack.NextPrice(), 100);
  EXPECT_FALSE(attack.IsUpgradeMax());

  // 99 coins do not buy a level of 100.
  wallet.Stock["coin"] = 99;
  EXPECT_FALSE(attack.HasEnoughResourcesForUpgrade());
  EXPECT_FALSE(attack.TryUpgrade());
  EXPECT_EQ(wallet.Stock["coin"], 99);
  EXPECT_EQ(attack.CurrentLevel(), 0);

  wallet.Stock["coin"] = 120;
  // Clearing the bit after the controller is set up means that the IsDirty check below can only be
  // satisfied by the purchase.
  slot->UnsetDirty(0);
  EXPECT_TRUE(attack.HasEnoughResourcesForUpgrade());
  EXPECT_TRUE(attack.TryUpgrade());
  EXPECT_EQ(wallet.Stock["coin"], 20);
  EXPECT_EQ(attack.CurrentLevel(), 1);
  EXPECT_FLOAT_EQ(attack.Modifier(), 1.2f);
  EXPECT_FLOAT_EQ(attack.NextPrice(), 250);
  // The level is the one the slot saves.
  EXPECT_TRUE(slot->IsDirty(0));
  // Passing false looks the entry up without creating it, so the value must come from the entry
  // the controller raised.
  EXPECT_EQ(slot->EntityUpgrades.Get(static_cast<int>(UpgradeType::Attack), false)->Value(), 1);

  wallet.Stock["coin"] = 250;
  EXPECT_TRUE(attack.TryUpgrade());
  EXPECT_EQ(attack.CurrentLevel(), 2);
  EXPECT_FLOAT_EQ(attack.Modifier(), 1.5f);
  EXPECT_TRUE(attack.IsUpgradeMax());
  // With 1000 coins in hand, the refusal can only come from the maximum level.
  wallet.Stock["coin"] = 1000;
  EXPECT_FALSE(attack.TryUpgrade());
  EXPECT_EQ(wallet.Stock["coin"], 1000);
  EXPECT_EQ(attack.CurrentLevel(), 2);

  // A kind with a single level is at its maximum from the start.
  EXPECT_TRUE(controller->AttackRateUpgrade()->IsUpgradeMax());
  EXPECT_FALSE(controller->AttackRateUpgrade()->TryUpgrade());
}

TEST_F(UnitStats, TheUpgradeEventComesBeforeTheNewMultiplier) {
  auto controller = MakeController(&balance);
  UpgradeState& hitPoints = *controller->HitPointsUpgrade();
  std::vector<float> seen;
  // The listener reads the modifier inside the callback and gets the old 1.0, although 1.5 is in
  // force once TryUpgrade returns. A listener that needs the new value can't take it at that
  // moment.
  hitPoints.OnStatsChanged.Add([&] { seen.push_back(hitPoints.Modifier()); });
  wallet.Stock["coin"] = 40;
  ASSERT_TRUE(hitPoints.TryUpgrade());
  EXPECT_EQ(seen, std::vector<float>{1.0f});
  EXPECT_FLOAT_EQ(hitPoints.Modifier(), 1.5f);
  // A failed purchase raises nothing.
  EXPECT_FALSE(hitPoints.TryUpgrade());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UnitStats, LevelsSavedInTheSlotAreTakenBackAtInitialisation) {
  *slot->EntityUpgrades.Get(static_cast<int>(UpgradeType::Attack), true) = 1;
  // The saved level has to be in the slot before this call, because the controller picks it up
  // while initialising.
  auto controller = MakeController(&balance);
  EXPECT_EQ(controller->AttackUpgrade()->CurrentLevel(), 1);
  EXPECT_FLOAT_EQ(controller->AttackUpgrade()->Modifier(), 1.2f);
  EXPECT_FLOAT_EQ(controller->AttackUpgrade()->NextPrice(), 250);
  // The missing kinds are created with 0, after the one already held.
  std::vector<int> keys;
  for (const auto& [key, value] : slot->EntityUpgrades.Value()) keys.push_back(key);
  // The map keeps insertion order, so the attack key written by the test comes first and the two
  // created keys follow. The merge limit, whose key is 4, is not created here.
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(controller->HitPointsUpgrade()->CurrentLevel(), 0);
}

TEST_F(UnitStats, WithoutTheTableNothingIsForSale) {
  const Game::Core::Controller::Balance empty;
  auto controller = MakeController(&empty);
  wallet.Stock["coin"] = 1000;
  for (UpgradeState* state : controller->States()) {
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->Modifier(), 1);
    // A price of 0 would be affordable with 1000 coins, so the refusal below shows that the
    // maximum is respected even when the price is no obstacle.
    EXPECT_FLOAT_EQ(state->NextPrice(), 0);
    EXPECT_TRUE(state->IsUpgradeMax());
    EXPECT_FALSE(state->HasEnoughResourcesForUpgrade());
    EXPECT_FALSE(state->TryUpgrade());
  }
  EXPECT_EQ(wallet.Stock["coin"], 1000);
}

TEST_F(UnitStats, WithoutAWalletAPurchaseIsRefused) {
  // Built by hand because MakeController passes the fixture's wallet. Attack has a level for sale
  // at 100 here, which leaves the null wallet as the reason for the refusal.
  UnitStatsController controller(nullptr, &balance, slot.get());
  controller.Initialize();
  controller.Start();
  EXPECT_FALSE(controller.AttackUpgrade()->HasEnoughResourcesForUpgrade());
  EXPECT_FALSE(controller.AttackUpgrade()->TryUpgrade());
  EXPECT_EQ(controller.AttackUpgrade()->CurrentLevel(), 0);
}

// Units read the bought multipliers, enemies always 1; a unit hears every purchase through its
// own modifier, while the multiplier it reads then is still the previous one.
TEST_F(UnitStats, UnitModifiersFollowTheUpgradesAndEnemiesStayAtOne) {
  auto controller = MakeController(&balance);
  Engine::DI::ContainerBuilder builder;
  // The container is given a reference, and the unique_ptr above goes on owning the controller.
  // The scope is declared later and therefore destroyed first.
  builder.RegisterInstance(*controller).AsSelf();
  auto scope = builder.Build();

  // Injected before it wakes, as a spawned unit is.
  Engine::GameObject& unitObject = app.Scenes().CreateGameObject("Unit");
  unitObject.SetActive(false);
  auto& unit = unitObject.AddComponent<UnitStatsModifier>();
  scope->InjectUnregistered([&](Engine::DI::Resolver& resolver) { unit.Inject(resolver); });
  unitObject.SetActive(true);
  Engine::GameObject& enemyObject = app.Scenes().CreateGameObject("Enemy");
  auto& enemy = enemyObject.AddComponent<EntityStatsModifier>();
  app.Step(1.0f / 60.0f);

  std::vector<float> heard;
  unit.OnStatsChanged.Add([&] { heard.push_back(unit.HitPointsModifier()); });
  // 140 coins cover exactly one level of each kind: 40 for hit points and 100 for attack.
  wallet.Stock["coin"] = 140;
  ASSERT_TRUE(controller->HitPointsUpgrade()->TryUpgrade());
  ASSERT_TRUE(controller->AttackUpgrade()->TryUpgrade());
  // Both purchases reach the listener, which reads hit points each time. The hit point purchase
  // still shows 1.0, and the attack purchase after it shows the 1.5 already in force.
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 1.5f}));
  EXPECT_FLOAT_EQ(unit.AttackModifier(), 1.2f);
  EXPECT_FLOAT_EQ(unit.AttackRateModifier(), 1.0f);
  EXPECT_FLOAT_EQ(unit.HitPointsModifier(), 1.5f);
  EXPECT_FLOAT_EQ(enemy.AttackModifier(), 1.0f);
  EXPECT_FLOAT_EQ(enemy.AttackRateModifier(), 1.0f);
  EXPECT_FLOAT_EQ(enemy.HitPointsModifier(), 1.0f);

  // A destroyed unit leaves no listener behind.
  Engine::Object::Destroy(&unitObject);
  app.Step(1.0f / 60.0f);
  // The event is raised directly, since no coins are left for another purchase. A listener still
  // attached would add a third value to heard.
  controller->AttackUpgrade()->OnStatsChanged.Invoke();
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UnitStats, AUnitWithoutTheControllerSaysSo) {
  Engine::GameObject& unitObject = app.Scenes().CreateGameObject("Unit");
  auto& unit = unitObject.AddComponent<UnitStatsModifier>();
  // Without an injected controller the unit reports one error and goes on with a multiplier of 1.
  app.Step(1.0f / 60.0f);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"UnitStatsController not found."});
  EXPECT_FLOAT_EQ(unit.AttackModifier(), 1.0f);
}

}  // namespace UnitStatsTests
