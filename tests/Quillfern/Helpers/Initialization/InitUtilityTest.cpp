/*
 * Checks the waiting done before an object may use its singletons: first for an instance to exist,
 * then for that instance to be initialized. Two singletons with an initialized state feed a Shop
 * component, whose Init writes to a journal owned by the fixture. The tests vary the order of
 * creation, start and initialization, and expect one Init call after the last dependency is ready,
 * or none if the component is gone by then.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Object/Ref.h"
#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Initialization/InitBehaviour.h"
#include "Quillfern/Helpers/Initialization/InitIndicator.h"
#include "Quillfern/Helpers/Initialization/InitUtility.h"
#include "Quillfern/Helpers/Singletons/SingletonBehaviour.h"

namespace HelpersTests::Init {

using Quillfern::Helpers::Initialization::IInit;
using Quillfern::Helpers::Initialization::IInitIndicator;
using Quillfern::Helpers::Initialization::InitBehaviour;
using Quillfern::Helpers::Initialization::InitIndicator;
using Quillfern::Helpers::Initialization::InitUtility;
using Quillfern::Helpers::Singletons::SingletonBehaviour;
using testing::ElementsAre;

// Joins a singleton to the indicator interface. Self is the concrete class and is passed on to
// SingletonBehaviour, so Storage and Balance are separate singletons with separate states.
template <class Self>
class IndicatedSingleton : public SingletonBehaviour<Self>, public IInitIndicator {
 public:
  bool IsInitialized() const override { return InitIndicator::IsInitialized(*this); }
  Engine::Event<bool>& OnInitialized() override { return onInitialized; }

 private:
  Engine::Event<bool> onInitialized;
};

class Storage : public IndicatedSingleton<Storage> {};
class Balance : public IndicatedSingleton<Balance> {};
// A singleton without the indicator interface: it can be waited for as an instance, but not as
// something initialized.
class Plain : public SingletonBehaviour<Plain> {};

// Shop is created by AddComponent without arguments, so it reaches the journal through this
// pointer. It is set only while an InitUtilities fixture exists, and Init must not run outside
// that time.
std::vector<std::string>* calls = nullptr;

class Shop : public InitBehaviour<Storage, Balance> {
 public:
  // Records the names of both arguments in parameter order, so the journal shows the calls as well
  // as which singleton arrived in which place.
  void Init(Storage& storage, Balance& balance) override {
    calls->push_back("Init " + storage.GetName() + " " + balance.GetName());
  }
};

class InitUtilities : public HelpersApp {
 protected:
  InitUtilities() { calls = &journal; }
  ~InitUtilities() override { calls = nullptr; }
  std::vector<std::string> journal;
};

TEST_F(InitUtilities, ListenSingletonInstanceWaitsForAnInstanceWithoutMakingOne) {
  int heard = 0;
  InitUtility::ListenSingletonInstance<Plain>([&heard](Plain&) { ++heard; });
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(Plain::IsInstanced(app));

  // Asking for the instance creates it, and that wakes the waiting listener.
  Plain* made = Plain::Instance(app);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(heard, 1);
  // The listener left after its call.
  Plain::SetInstance(app, nullptr);
  // Clearing the instance and setting it again changes it twice more; a listener still attached
  // would raise the count above 1.
  Plain::SetInstance(app, made);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Plain::OnInstanceChanged(app).Count(), 0);

  // With an instance already present the handler runs inside the call. It adds 10 only for the
  // same object, so 1 + 10 = 11 proves both the moment and the instance.
  InitUtility::ListenSingletonInstance<Plain>([&heard, made](Plain& instance) { heard += &instance == made ? 10 : 0; });
  EXPECT_EQ(heard, 11);
}

TEST_F(InitUtilities, ListenInitWaitsForTheFirstTrue) {
  Storage& storage = *Storage::Instance(app);
  int heard = 0;
  InitUtility::ListenInit<Storage>([&heard](Storage&) { ++heard; });
  InitUtility::ListenInit<Storage>({});  // no handler: nothing to wait for
  // Setting false raises the event too, so the waiting listener has to look at the value and keep
  // waiting.
  InitIndicator::SetInitialized(storage, false);
  EXPECT_EQ(heard, 0);
  InitIndicator::SetInitialized(storage, true);
  // The second true raises the event again, but the listener has had its one call.
  InitIndicator::SetInitialized(storage, true);
  EXPECT_EQ(heard, 1);
  // Already initialized: at once.
  InitUtility::ListenInit<Storage>([&heard](Storage&) { heard += 10; });
  EXPECT_EQ(heard, 11);
}

// The mismatch is found at run time: the handler is dropped and an error is logged, even though
// the instance exists.
TEST_F(InitUtilities, ListenInitOnASingletonThatIsNoIndicatorIsAnError) {
  Plain::Instance(app);
  bool heard = false;
  InitUtility::ListenInit<Plain>([&heard](Plain&) { heard = true; });
  EXPECT_FALSE(heard);
  EXPECT_THAT(log.Errors(), ElementsAre("(Plain)Plain is not subclass of IInitIndicator"));
}

struct InitOrder {
  const char* Name;
  std::vector<int> Order;   // 0: Storage, 1: Balance, in the order they become initialized
  bool ReadyBeforeStart;    // both initialized before the Shop starts
};

class InitOfTwo : public InitUtilities, public testing::WithParamInterface<InitOrder> {};

TEST_P(InitOfTwo, CallsInitOnceAfterBoth) {
  Storage& storage = *Storage::Instance(app);
  Balance& balance = *Balance::Instance(app);
  // Order holds indexes into this array, so {1, 0} initializes Balance before Storage.
  IInitIndicator* indicators[] = {&storage, &balance};
  const auto initializeAll = [&] {
    const std::vector<int>& order = GetParam().Order;
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Checked before each of the two steps. On the second pass it proves that one ready
      // singleton is not enough for Init.
      EXPECT_TRUE(journal.empty());
      InitIndicator::SetInitialized(*indicators[order[i]], true);
    }
  };
  // In this case both events have passed before the Shop exists, so Init has to come from the
  // state found at start, not from a later raise.
  if (GetParam().ReadyBeforeStart) initializeAll();
  app.Scenes().CreateGameObject("Shop").AddComponent<Shop>();
  app.Step(0.02f);  // Start
  if (!GetParam().ReadyBeforeStart) initializeAll();
  // Both are raised once more after Init; a listener left behind would add a second journal entry.
  InitIndicator::SetInitialized(storage, true);
  InitIndicator::SetInitialized(balance, true);
  EXPECT_THAT(journal, ElementsAre("Init Storage Balance"));
}

// The names become part of the test names, which GoogleTest allows to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, InitOfTwo,
                         testing::Values(InitOrder{"FirstThenSecond", {0, 1}, false},
                                         InitOrder{"SecondThenFirst", {1, 0}, false},
                                         InitOrder{"BothReadyBeforeStart", {1, 0}, true}),
                         [](const testing::TestParamInfo<InitOrder>& param) { return param.param.Name; });

TEST_F(InitUtilities, InitWaitsForInstancesThatDoNotExistYet) {
  app.Scenes().CreateGameObject("Shop").AddComponent<Shop>();
  app.Step(0.02f);
  // Both singletons are first created here, after the Shop has started. Balance alone must not
  // trigger Init.
  InitIndicator::SetInitialized(*Balance::Instance(app), true);
  EXPECT_TRUE(journal.empty());
  InitIndicator::SetInitialized(*Storage::Instance(app), true);
  EXPECT_THAT(journal, ElementsAre("Init Storage Balance"));
}

TEST_F(InitUtilities, NoInitForAComponentDestroyedWhileItWaited) {
  Shop& shop = app.Scenes().CreateGameObject("Shop").AddComponent<Shop>();
  app.Step(0.02f);
  // The Shop has started and is waiting when it is destroyed. The step lets the destruction run
  // its course before the singletons become ready, so a late call would show in the journal.
  Engine::Object::Destroy(&shop.GetGameObject());
  app.Step(0.02f);
  InitIndicator::SetInitialized(*Storage::Instance(app), true);
  InitIndicator::SetInitialized(*Balance::Instance(app), true);
  EXPECT_TRUE(journal.empty());
}

// Five places filled by one raise: the fifth listener completes them.
class FiveStores : public IInit<Storage, Storage, Storage, Storage, Storage> {
 public:
  void Init(Storage& a, Storage& b, Storage& c, Storage& d, Storage& e) override {
    ++inits;
    // Five references to one Storage: each place must be filled, and with the same object.
    same = &a == &b && &b == &c && &c == &d && &d == &e;
  }
  int inits = 0;
  bool same = false;
};

TEST_F(InitUtilities, InitOfFiveCallsOnce) {
  FiveStores five;
  // Called before Storage has an instance, on an object that is not a component, so the five waits
  // begin with the instance itself.
  InitUtility::Init(&five);
  Storage& storage = *Storage::Instance(app);
  EXPECT_EQ(five.inits, 0);
  InitIndicator::SetInitialized(storage, true);
  // With all five places already filled, another true must not complete them a second time.
  InitIndicator::SetInitialized(storage, true);
  EXPECT_EQ(five.inits, 1);
  EXPECT_TRUE(five.same);
}

}  // namespace HelpersTests::Init
