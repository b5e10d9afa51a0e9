/*
 * Tests storage from slot registration to saving, together with its settings file. The fixture
 * tests register slots through an initializer and build a state by hand, so slot creation,
 * migration and reset are checked without a distributor. The StorageStart tests add real
 * distributors on scratch folders and follow how a loaded state is adopted and saved. The last
 * groups load settings from good, bad and absent input and check that secrets stay out of errors
 * and logs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "PersistenceTestSupport.h"
#include "Quillfern/Persistence/SlotsFactory.h"
#include "Quillfern/Persistence/VersionMigrator.h"

namespace {

using namespace PersistenceTest;
using Quillfern::Persistence::DataPriority;
using Quillfern::Persistence::IResettable;
using Quillfern::Persistence::LocalDistributor;
using Quillfern::Persistence::SlotsFactory;
using Quillfern::Persistence::State;
using Quillfern::Persistence::Storage;
using Quillfern::Persistence::StorageSettings;
using Quillfern::Persistence::VersionMigrator;

// A slot that resets itself instead of being replaced.
class CounterSlot final : public Quillfern::Persistence::SlotBase<CounterSlot>, public IResettable {
 public:
  CounterSlot() { WireMembers(); }
  int Count = 0;
  // Starts as App so that the User seen after a reset proves that Reset ran and received the
  // caller's priority.
  DataPriority LastReset = DataPriority::App;
  static constexpr auto Fields() { return std::tuple{Engine::Field("Count", &CounterSlot::Count)}; }
  void Reset(DataPriority priority) override {
    Count = 0;
    LastReset = priority;
  }
};

class StorageFixture : public testing::Test {
 protected:
  // The log capture is attached before the storage is made, so the storage's messages are recorded
  // from its construction on. Members are destroyed in reverse order, which ends the storage
  // before the application it refers to.
  StorageFixture() : app(Engine::ApplicationSettings{}), log(app.GetLogger()), storage(app, TestSettings()) {}

  // A state made by hand, as a distributor gets one.
  std::unique_ptr<State> NewState() {
    // The constructor fills the state with the unique slots registered so far, so tests call this
    // after registration.
    return std::make_unique<State>(storage.GetSlotsFactory(), storage.GetSlotSerializer(), nullptr, app.GetLogger());
  }

  Engine::Application app;
  LogCapture log;
  Storage storage;
};

TEST_F(StorageFixture, ANewStateHoldsOneNewSlotOfEachUniqueTypeInRegistrationOrder) {
  {
    // The block ends the initializer's life, and registration with it, before a state is built.
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
  }
  const auto state = NewState();
  ASSERT_EQ(state->Count(), 6u);
  std::size_t i = 0;
  for (const auto& entry : *state) {
    EXPECT_EQ(entry.Key, SlotKeys()[i]);
    EXPECT_EQ(entry.Value->Name, SlotKeys()[i]);
    EXPECT_EQ(dynamic_cast<Stamped&>(*entry.Value).StampOf(), 0);
    ++i;
  }
  // Lookup by type and lookup by key reach the same object, so no second slot is made.
  EXPECT_EQ(state->Get<ProgressSlot>(), state->Find("Progress"));
  EXPECT_TRUE(log.Contains("Storage: Registering unique slot: PersistenceTest::EconomySlot"));
}

TEST_F(StorageFixture, GetBeforeAnyStateGivesNothingAndMakesNothing) {
  {
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
  }
  EXPECT_EQ(storage.Get<ProgressSlot>(), nullptr);
  EXPECT_TRUE(storage.States().empty());
  // Registration is over, but with no distributor there was no state to adopt, so the storage
  // stays uninitialized.
  EXPECT_FALSE(storage.IsInitialized());
}

TEST_F(StorageFixture, UnregisteredSlotsAreReportedAndNotMade) {
  {
    auto initializer = storage.InitBegin();
    // Economy is registered as a unique slot only, with no maker for named ones, so asking for one
    // called Home gives null and two log messages.
    initializer.AddSlot<EconomySlot>();
  }
  const auto state = NewState();
  EXPECT_EQ(state->Get("EconomySlot", "Home"), nullptr);
  EXPECT_TRUE(log.Contains("Economy is not registered as named Slot in SlotsFactory"));
  EXPECT_TRUE(log.Contains("Slot (EconomySlot)Home cannot be created"));

  EXPECT_THROW(
      {
        try {
          // The last argument decides how a failure shows: true throws, while false, further down,
          // only logs it.
          state->Deserialize("Castle", "Castle", "{}", true);
        } catch (const std::runtime_error& failure) {
          EXPECT_STREQ(failure.what(), "Slot (Castle)Castle cannot be deserialized");
          // Thrown on after the text is checked, because the outer EXPECT_THROW needs to see the
          // exception too.
          throw;
        }
      },
      std::runtime_error);
  state->Deserialize("Castle", "Keep", "{}", false);
  EXPECT_TRUE(log.Contains("Slot (Castle)Keep cannot be deserialized"));
  // Just the Economy slot is there, so none of the failed requests left an entry behind.
  EXPECT_EQ(state->Count(), 1u);
}

TEST_F(StorageFixture, NamedSlotsAreKeyedByTheirName) {
  {
    auto initializer = storage.InitBegin();
    // Passing a maker function registers the type as named. A new state then holds none of them,
    // and each is made when its name is first asked for.
    initializer.AddSlot<MergeSlot>([](const std::string&) { return std::make_unique<MergeSlot>(); });
  }
  EXPECT_TRUE(log.Contains("Storage: Registering named slot: PersistenceTest::MergeSlot"));
  const auto state = NewState();
  EXPECT_EQ(state->Count(), 0u);
  auto* home = state->Get<MergeSlot>("Home");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->Name, "Home");
  // A second request for the same name returns the slot made by the first, so changes to it are
  // kept.
  EXPECT_EQ(state->Get<MergeSlot>("Home"), home);
  home->Cells.Add(1);
  EXPECT_EQ(home->DirtyBits(), 0xFF) << "slots made by the factory are wired";
}

TEST_F(StorageFixture, RegisteringTwiceFails) {
  auto initializer = storage.InitBegin();
  initializer.AddSlot<EconomySlot>();
  EXPECT_THROW(initializer.AddSlot<EconomySlot>(), std::invalid_argument);

  struct Step final : VersionMigrator {
    int FromVersion() const override { return 0; }
  };
  // Both steps start from version 0, and a state at that version can take only one of them, so the
  // second is refused.
  initializer.AddMigrator(std::make_unique<Step>());
  EXPECT_THROW(initializer.AddMigrator(std::make_unique<Step>()), std::invalid_argument);
}

TEST_F(StorageFixture, StateVersionIsTheLowestAndMigratorsRaiseIt) {
  StorageSettings settings = TestSettings();
  settings.Version = 2;
  Storage versioned(app, settings);
  {
    auto initializer = versioned.InitBegin();
    AddSlots(initializer);
  }
  State state(versioned.GetSlotsFactory(), versioned.GetSlotSerializer(), nullptr, app.GetLogger());
  // The settings ask for version 2, but new slots start at 0, and the state reports the lowest
  // version among its slots.
  EXPECT_EQ(state.Version(), 0);

  struct ZeroToOne final : VersionMigrator {
    int FromVersion() const override { return 0; }
    using VersionMigrator::Modify;
    // Declaring one Modify here would hide any other overloads of the base, which the using line
    // above keeps visible.
    void Modify(Quillfern::Persistence::Slot&) override { ++touched; }
    int touched = 0;
  };
  ZeroToOne step;
  // Battle is already at 1, while the other five slots are at 0, so the state as a whole is still
  // at 0. The step has to touch exactly those five, and once they reach 1 the lowest version is 1.
  state.Find("Battle")->Version = 1;
  step.Migrate(state);
  EXPECT_EQ(step.touched, 5);
  EXPECT_EQ(state.Version(), 1);
  for (const auto& entry : state) {
    EXPECT_EQ(entry.Value->Version, 1) << entry.Key;
    // Migrated slots become dirty in every channel so that their new form gets saved. Battle was
    // skipped and stays at 0.
    EXPECT_EQ(entry.Value->DirtyBits(), entry.Key == "Battle" ? 0 : 0xFF) << entry.Key;
  }
}

TEST_F(StorageFixture, ResetReplacesPlainSlotsAndLetsResettableOnesResetThemselves) {
  {
    auto initializer = storage.InitBegin();
    initializer.AddSlot<ProgressSlot>().AddSlot<CounterSlot>();
  }
  const auto state = NewState();
  auto* counter = state->Get<CounterSlot>();
  counter->Count = 4;
  state->Get<ProgressSlot>()->Stamp(3);
  // With bit 0 cleared here, the 0xFF expected after the reset cannot be left over from the stamp
  // above.
  state->Get<ProgressSlot>()->UnsetDirty(0);
  const auto* before = state->Find("Progress");
  state->Reset(DataPriority::User);
  // The resettable slot keeps its address, so pointers to it stay valid across a reset. Progress
  // is replaced, and pointers to the old slot must not be used afterwards.
  EXPECT_EQ(state->Get<CounterSlot>(), counter);
  EXPECT_EQ(counter->Count, 0);
  EXPECT_EQ(counter->LastReset, DataPriority::User);
  EXPECT_NE(state->Find("Progress"), before);
  EXPECT_EQ(state->Get<ProgressSlot>()->StampOf(), 0);
  EXPECT_EQ(state->Find("Progress")->DirtyBits(), 0xFF);

  state->Find("Progress")->UnsetDirty(2);
  // Progress is back at stamp 0, yet SetDirtyNonInitial marks it, so a slot that was reset does
  // not count as initial.
  state->SetDirtyNonInitial(2);
  EXPECT_TRUE(state->Find("Progress")->IsDirty(2));
}

TEST(StorageStart, AdoptsThePrimaryStateAndRefusesASecondRegistration) {
  TempFolder folder;
  Session session(folder.Path());
  EXPECT_TRUE(session.Storage->IsInitialized());
  // The storage adopts the distributor's own state object and not a copy, so changes made through
  // either are seen by both.
  EXPECT_EQ(session.Storage->GetState(), session.Distributor->GetState().get());
  EXPECT_TRUE(session.Distributor->IsWritable());
  EXPECT_EQ(session.Storage->Get<ProgressSlot>(), session.State().Find("Progress"));
  EXPECT_TRUE(session.Log.Contains("Storage: Progress distributing is started for: Primary"));
  EXPECT_THROW(
      {
        try {
          session.Storage->InitBegin();
        } catch (const std::logic_error& failure) {
          EXPECT_STREQ(failure.what(), "Storage is initialized already");
          throw;
        }
      },
      std::logic_error);
}

TEST(StorageStart, ASecondStateIsListedButNeverSaved) {
  TempFolder first;
  TempFolder second;
  Engine::Application app(Engine::ApplicationSettings{});
  LogCapture log(app.GetLogger());
  Storage storage(app, TestSettings());
  std::vector<bool> initialized;
  // Both listeners are added before registration, because the events fire while the initializer
  // finishes.
  storage.OnInitialized().Add(std::function<void(bool)>([&](bool value) { initialized.push_back(value); }));
  int changes = 0;
  storage.OnStatesChanged.Add(std::function<void(const Storage::StateList&)>([&](const auto&) { ++changes; }));
  // Raw pointers are kept for the checks below, while ownership passes to the initializer through
  // the unique_ptrs.
  auto* primary = new LocalDistributor(app, 1000.0, ".slot", first.Path());
  auto* secondary = new LocalDistributor(app, 1000.0, ".slot", second.Path());
  {
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
    initializer.AddDistributor(std::unique_ptr<LocalDistributor>(primary))
        .AddDistributor(std::unique_ptr<LocalDistributor>(secondary));
  }
  // The storage is initialized once, by the first state, while the list of states changes once for
  // each of the two.
  EXPECT_EQ(initialized, std::vector<bool>{true});
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(storage.States().size(), 2u);
  // Each distributor gets its own dirty bit, numbered in the order added, so one saving a slot
  // does not hide the change from the other.
  EXPECT_EQ(primary->DirtyBitIndex, 0);
  EXPECT_EQ(secondary->DirtyBitIndex, 1);
  EXPECT_FALSE(secondary->IsWritable());
  EXPECT_TRUE(log.Contains("Storage: Multiple states resolution is not implemented"));
  EXPECT_TRUE(log.Contains("Storage: Progress distributing is started for: Primary Primary"));
  storage.States()[1]->Get<ProgressSlot>()->Stamp(4);
  // The step is twice the save period of 1000, so a writable distributor would have saved the
  // changed slot by now. The absent file shows that the second one did not.
  app.Step(2000.0f);
  EXPECT_FALSE(std::filesystem::exists(second.Path() / "Progress.slot"));
}

TEST(StorageStart, ALoopThatFailedKeepsSavingTheAdoptedState) {
  TempFolder folder;
  Engine::Application app(Engine::ApplicationSettings{});
  LogCapture log(app.GetLogger());
  Storage storage(app, TestSettings());
  int calls = 0;
  storage.OnInitialized().Add(std::function<void(bool)>([&](bool) {
    // Only the first call throws, so the loop fails once, after the state is adopted, and can go
    // on when it starts again.
    if (++calls == 1) throw std::runtime_error("scene failed to load");
  }));
  auto distributor = std::make_unique<LocalDistributor>(app, 0.5, ".slot", folder.Path());
  auto* local = distributor.get();
  {
    auto initializer = storage.InitBegin();
    AddSlots(initializer);
    initializer.AddDistributor(std::move(distributor));
  }
  EXPECT_TRUE(log.Contains("LocalDistributor: Exception runtime_error occured"));
  EXPECT_TRUE(log.Contains("scene failed to load"));
  app.Step(0.1f);  // the loop starts again a frame later
  EXPECT_TRUE(local->IsLooping());
  EXPECT_TRUE(local->IsWritable());
  // The restart did not list the same state a second time.
  EXPECT_EQ(storage.States().size(), 1u);
  storage.Get<ProgressSlot>()->Stamp(6);
  // The step is longer than the save period of 0.5, so a save pass falls due.
  app.Step(0.6f);
  local->FinishSaving();  // the pass writes on a worker
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Progress.slot"));
}

class SettingsFile : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& text) {
    const auto file = folder.Path() / "Storage.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Answers null for every name, so variables set on the machine running the tests cannot change
  // what is loaded.
  static StorageSettings::Environment NoEnvironment() {
    return [](const char*) -> const char* { return nullptr; };
  }
  TempFolder folder;
};

TEST_F(SettingsFile, TheShippedSettingsAreUsable) {
  std::string error;
  const auto settings = StorageSettings::Load(StorageSettings::FilePath(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data"),
                                              error, NoEnvironment());
  ASSERT_TRUE(settings.has_value()) << error;
  EXPECT_EQ(settings->Security, Quillfern::Persistence::SecurityBehaviour::Release);
  EXPECT_EQ(settings->Version, 0);
  // Only the length is compared, so a failing check prints a number and not the key.
  EXPECT_EQ(settings->SecurityKey.size(), 36u);
}

struct BadSettingsCase {
  std::string Text;
  std::string Reason;
};

class BadSettings : public SettingsFile, public testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadSettings, AreAClearErrorThatNeverShowsTheSecret) {
  std::string error;
  EXPECT_FALSE(StorageSettings::Load(Write(GetParam().Text), error, NoEnvironment()).has_value());
  EXPECT_NE(error.find(GetParam().Reason), std::string::npos) << error;
  // All but one of the texts contain hush, most of them as the key, so an error that quoted its
  // input would be caught here.
  EXPECT_EQ(error.find("hush"), std::string::npos) << error;
}

// The first text lacks its closing brace. The misspelt securty shows that unknown fields are
// refused and not skipped, so a typing mistake cannot silently leave a setting at its default. A
// key of one space counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettings,
    testing::Values(
        BadSettingsCase{R"({"securityKey": "hush-hush", "cipherIv": "00112233445566778899aabbccddeeff")", "not valid JSON"},
        BadSettingsCase{R"({"securityKey": "hush-hush", "cipherIv": "0011"})", "cipherIv must be 32 hexadecimal digits"},
        BadSettingsCase{R"({"securityKey": " ", "cipherIv": "00112233445566778899aabbccddeeff"})", "securityKey is empty"},
        BadSettingsCase{R"({"securityKey": "hush-hush", "cipherIv": "00112233445566778899aabbccddeeff", "securty": 1})",
                        "unknown field"},
        BadSettingsCase{R"({"security": "Sometimes", "securityKey": "hush", "cipherIv": "00112233445566778899aabbccddeeff"})",
                        "unknown value"},
        BadSettingsCase{R"(["hush"])", "not a JSON object"}));

TEST_F(SettingsFile, AMissingFileIsAnErrorNotACrash) {
  std::string error;
  EXPECT_FALSE(StorageSettings::Load(folder.Path() / "none.json", error, NoEnvironment()).has_value());
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

  Engine::ApplicationSettings appSettings;
  // Points the application at an empty folder, so Create finds no settings there and has to return
  // null with a reason.
  appSettings.ContentDir = folder.Path();
  Engine::Application app(appSettings);
  // Cleared so that the message from the first load cannot satisfy the check below.
  error.clear();
  EXPECT_EQ(Storage::Create(app, error), nullptr);
  EXPECT_NE(error.find("settings"), std::string::npos) << error;
}

// The file holds usable values of its own, so the result shows that the environment wins over them
// and does not just fill gaps.
TEST_F(SettingsFile, TheEnvironmentReplacesSecretAndVector) {
  const auto file = Write(R"({"securityKey": "from-file", "cipherIv": "00112233445566778899aabbccddeeff"})");
  const std::map<std::string, std::string> variables{{"MERGECAMP_SAVE_KEY", "from-environment"},
                                                     {"MERGECAMP_SAVE_IV", "ffeeddccbbaa99887766554433221100"}};
  std::string error;
  const auto settings = StorageSettings::Load(file, error, [&](const char* name) -> const char* {
    const auto found = variables.find(name);
    // Null stands for a variable that is not set. The other pointers refer to strings inside the
    // map, which outlives the call.
    return found == variables.end() ? nullptr : found->second.c_str();
  });
  ASSERT_TRUE(settings.has_value()) << error;
  EXPECT_EQ(settings->SecurityKey, "from-environment");
  EXPECT_EQ(settings->CipherIv, "ffeeddccbbaa99887766554433221100");
}

TEST(SecretKey, NeverAppearsInTheLog) {
  TempFolder folder;
  {
    // Damaged, foreign and wrongly keyed files make every failure path log.
    std::ofstream(folder.Path() / "Progress.slot", std::ios::binary) << "]0123456789abcdef";
    // The second cell is a string where a number belongs, so this is valid JSON that fails only
    // when the slot is filled.
    std::ofstream(folder.Path() / "Merge.slot", std::ios::binary) << "{\"Cells\": [1, \"x\"]}";
    // No slot type called Castle is registered, so this file has nothing to load into.
    std::ofstream(folder.Path() / "Castle.slot", std::ios::binary) << "{}";
    std::ofstream(folder.Path() / "Battle.slot", std::ios::binary) << FileOf("Battle", 2, true);
  }
  SessionOptions options;
  options.Secure = true;
  Session session(folder.Path(), options);
  session.StampAll(5);
  // Writes all six slots, so the damaged files do not stop later saves, and the second session
  // reads stamp 5 for each.
  session.Pass();
  Session reader(folder.Path(), options);
  EXPECT_EQ(reader.Stamps(), std::vector<int>(6, 5));
  for (const auto* capture : {&session.Log, &reader.Log}) {
    // An empty log would pass the two checks below without proving anything.
    EXPECT_FALSE(capture->Messages().empty());
    EXPECT_FALSE(capture->Mentions(TestSecret));
    EXPECT_FALSE(capture->Mentions(TestVector));
  }
}

}  // namespace
