/*
 * Checks a keyed container of observable amounts by comparing the exact text log of its events
 * with an expected list. A typical test fills the dictionary, attaches a recorder to its four
 * events, makes a change and compares the log, so entries added before the recorder leave no
 * lines. Because entries are shared pointers, a test can write to an amount from outside and see
 * whether the dictionary still forwards that write. The later tests cover access through boxed
 * keys and values, and JSON in both directions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "ReactiveTestSupport.h"

namespace {

using Quillfern::Helpers::Reactive::Boxed;
using Quillfern::Helpers::Reactive::ReactiveDictionary;
using Quillfern::Helpers::Reactive::ReactiveValue;

using Amount = ReactiveValue<double>;
using Resources = ReactiveDictionary<std::string, Amount>;
using Log = std::vector<std::string>;

std::shared_ptr<Amount> MakeAmount(double value) { return std::make_shared<Amount>(value); }

// Records the dictionary's events as "added coin=5", "changed coin=6", "removed coin=6", "changed".
class DictionaryRecorder {
 public:
  // The listeners capture this and are not removed here, so a recorder must stay where it was
  // built: a copy would receive no lines, and an event raised after its end would write to a dead
  // log.
  explicit DictionaryRecorder(Resources& resources) {
    Listen(resources.OnItemAdded(), "added");
    Listen(resources.OnItemChanged(), "changed");
    Listen(resources.OnItemRemoved(), "removed");
    // This is the event without key or value. A single write therefore gives two lines, such as
    // "changed coin=9" from the entry event and then a bare "changed".
    resources.OnChanged().AddBaseListener([this] { log.push_back("changed"); });
  }
  Log log;

 private:
  // The label is taken by value and copied into the handler, which runs long after this call has
  // returned.
  void Listen(Resources::EntryEvent& event, std::string what) {
    event.Add(Resources::EntryEvent::Handler(
        [this, what](const std::string& key, const std::shared_ptr<Amount>& value) {
          // The amount is turned into text when the event arrives, so the line keeps what it was
          // at that moment even if it changes later. A null amount is written as "null" instead of
          // being dereferenced.
          log.push_back(what + " " + key + "=" + (value ? value->ToString() : "null"));
        }));
  }
};

TEST(ReactiveDictionary, OperationsRaiseTheirEventsInOrder) {
  struct Case {
    const char* name;
    std::function<void(Resources&)> change;
    Log expected;
  };
  // Every case starts from coin=5 and wood=3. The entry event comes before the general one, and
  // Clear gives one removal per entry but a single "changed" at the end. An empty list means the
  // operation had no effect: writing back the same pointer is no change, and removing the pair
  // coin with another amount of 5 fails because pairs match by pointer, not by number.
  const std::vector<Case> cases = {
      {"Add", [](auto& d) { d.Add("gem", MakeAmount(1)); }, {"added gem=1", "changed"}},
      {"indexer write, new key", [](auto& d) { d.Set("gem", MakeAmount(2)); }, {"added gem=2", "changed"}},
      {"indexer write, other value", [](auto& d) { d.Set("coin", MakeAmount(9)); }, {"changed coin=9", "changed"}},
      {"indexer write, same value", [](auto& d) { d.Set("coin", d["coin"]); }, {}},
      {"Remove", [](auto& d) { EXPECT_TRUE(d.Remove("coin")); }, {"removed coin=5", "changed"}},
      {"Remove missing", [](auto& d) { EXPECT_FALSE(d.Remove("gem")); }, {}},
      {"Remove pair, other value", [](auto& d) { EXPECT_FALSE(d.Remove({"coin", MakeAmount(5)})); }, {}},
      {"Clear", [](auto& d) { d.Clear(); }, {"removed coin=5", "removed wood=3", "changed"}},
      {"value changes", [](auto& d) { *d["wood"] = 4.0; }, {"changed wood=4", "changed"}},
      {"value assigned its own amount", [](auto& d) { *d["wood"] = 3.0; }, {}},
  };
  for (const Case& c : cases) {
    // A new dictionary for each case keeps one change from altering the starting entries of the
    // next.
    Resources resources;
    resources.Add("coin", MakeAmount(5));
    resources.Add("wood", MakeAmount(3));
    DictionaryRecorder recorder(resources);
    c.change(resources);
    EXPECT_EQ(recorder.log, c.expected) << c.name;
  }
}

TEST(ReactiveDictionary, AddingAPresentKeyFailsBeforeAnyEvent) {
  Resources resources;
  resources.Add("coin", MakeAmount(5));
  DictionaryRecorder recorder(resources);
  const auto other = MakeAmount(6);
  // The refusal must come before anything is stored, announced or watched. The checks below cover
  // each part: no log line, coin still 5, and no line when the refused amount becomes 7.
  EXPECT_THROW(resources.Add("coin", other), std::invalid_argument);
  EXPECT_EQ(recorder.log, Log{});
  EXPECT_EQ(resources["coin"]->Value(), 5.0);
  *other = 7.0;  // the refused value is not watched
  EXPECT_EQ(recorder.log, Log{});
}

TEST(ReactiveDictionary, RemovedAndClearedValuesAreNoLongerWatched) {
  Resources resources;
  const auto coin = MakeAmount(5);
  const auto wood = MakeAmount(1);
  resources.Add("coin", coin);
  resources.Add("wood", wood);
  DictionaryRecorder recorder(resources);

  resources.Remove("coin");
  *coin = 6.0;
  resources.Clear();
  *wood = 2.0;
  // The writes of 6 and 2 leave no lines, since each came after its entry had gone.
  EXPECT_EQ(recorder.log, (Log{"removed coin=5", "changed", "removed wood=1", "changed"}));
  // A silent log alone could also come from a listener that stays attached and ignores the call. A
  // count of 0 shows that the dictionary really detached itself.
  EXPECT_EQ(coin->OnChanged().Count(), 0);
  EXPECT_EQ(wood->OnChanged().Count(), 0);
}

TEST(ReactiveDictionary, CreatingReadsAddOnceAndThenReturnTheSameValue) {
  Resources resources;
  DictionaryRecorder recorder(resources);

  // With true, a missing key gets a new value that starts at 0 and is announced as added. The
  // second call finds it and returns the same pointer, with no further event.
  const auto first = resources.Get("coin", true);
  const auto second = resources.Get("coin", true);
  EXPECT_EQ(first, second);
  // Neither a read with false nor the indexer may insert. If one did, gem would already exist
  // below, its creator would not run, and the amount would be 0 instead of 2.
  EXPECT_EQ(resources.Get("gem", false), nullptr);
  EXPECT_EQ(resources["gem"], nullptr);
  EXPECT_EQ(recorder.log, (Log{"added coin=0", "changed"}));

  *first = 1.0;  // created values are watched like added ones
  const auto made = resources.Get("gem", [] { return MakeAmount(2); });
  // A creator may return a null pointer. The dictionary then makes its own value, so the caller
  // still gets an amount, here wood=0.
  const auto fallback = resources.Get("wood", [] { return std::shared_ptr<Amount>(); });
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(made->Value(), 2.0);
  EXPECT_EQ(recorder.log,
            (Log{"added coin=0", "changed", "changed coin=1", "changed", "added gem=2", "changed", "added wood=0",
                 "changed"}));
}

// No creator at all (an empty function, a null function pointer) is a new value, as a creator
// that gives none is.
TEST(ReactiveDictionary, AMissingCreatorAddsANewValue) {
  Resources resources;
  DictionaryRecorder recorder(resources);
  const std::function<std::shared_ptr<Amount>()> none;
  // An empty std::function throws when called and a null function pointer must not be called at
  // all, so Get has to test both kinds before use.
  std::shared_ptr<Amount> (*nothing)() = nullptr;
  const auto coin = resources.Get("coin", none);
  const auto gem = resources.Get("gem", nothing);
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(gem, nullptr);
  // The key exists by now, so the stored pointer comes back and the missing creator plays no part.
  EXPECT_EQ(resources.Get("coin", none), coin);
  *gem = 3.0;
  EXPECT_EQ(recorder.log, (Log{"added coin=0", "changed", "added gem=0", "changed", "changed gem=3", "changed"}));
}

// Set announces a new entry but does not start watching it, which is why the write of 2 leaves the
// log empty. Reinit attaches the watcher. If the second pass attached another one, the write of 3
// would log four lines instead of two.
TEST(ReactiveDictionary, IndexerWriteIsWatchedOnlyAfterReinit) {
  Resources resources;
  const auto gem = MakeAmount(1);
  resources.Set("gem", gem);
  DictionaryRecorder recorder(resources);

  *gem = 2.0;
  EXPECT_EQ(recorder.log, Log{});

  resources.Reinit();
  resources.Reinit();  // a second pass must not double the watcher
  *gem = 3.0;
  EXPECT_EQ(recorder.log, (Log{"changed gem=3", "changed"}));
}

TEST(ReactiveDictionary, ValueWriteReplacesEveryEntryWithEvents) {
  Resources resources;
  resources.Add("coin", MakeAmount(5));
  DictionaryRecorder recorder(resources);
  resources.SetValue(Resources::Map{{"wood", MakeAmount(1)}, {"gem", MakeAmount(2)}});
  // Each new entry brings its own "changed", unlike Clear, which raises one for the whole
  // operation.
  EXPECT_EQ(recorder.log,
            (Log{"removed coin=5", "changed", "added wood=1", "changed", "added gem=2", "changed"}));
  // Keys come back in the order they were given, wood before gem, not sorted.
  EXPECT_EQ(resources.Keys(), (std::vector<std::string>{"wood", "gem"}));
}

TEST(ReactiveDictionary, ConstructedEntriesAreWatchedWithoutEvents) {
  const auto coin = MakeAmount(1);
  // Entries handed to the constructor are watched at once, with no Reinit as after Set, so a write
  // through the outer pointer reaches the recorder.
  Resources resources(Resources::Map{{"coin", coin}});
  DictionaryRecorder recorder(resources);
  *coin = 2.0;
  EXPECT_EQ(recorder.log, (Log{"changed coin=2", "changed"}));
}

TEST(ReactiveDictionary, AValueMayOutliveItsDictionary) {
  auto coin = MakeAmount(1);
  {
    Resources resources;
    resources.Add("coin", coin);
    const auto replaced = MakeAmount(9);
    // Replacing coin first matters: a teardown that only walked the current entries would find the
    // new amount and miss the old one, which still holds a listener when the dictionary is
    // destroyed.
    resources.Set("coin", replaced);  // coin keeps its watcher: Set does not detach
  }
  *coin = 2.0;  // must reach nothing that is gone
  EXPECT_EQ(coin->Value(), 2.0);
}

TEST(ReactiveDictionary, UntypedOperationsRefuseOtherTypes) {
  struct Case {
    const char* name;
    std::function<void(Resources&)> change;
    std::string message;
  };
  const std::string type =
      "Quillfern::Helpers::Reactive::ReactiveDictionary<std::string, "
      "Quillfern::Helpers::Reactive::ReactiveValue<double>>";
  // The wrong types are an integer key for a string, a bare double where a shared amount is
  // expected, and an empty box. Each is reported with the offending values as text, so key 1 with
  // an amount of 2 reads "1+2".
  const std::vector<Case> cases = {
      {"add, key", [](auto& d) { d.AddUntyped(Boxed(1), Boxed(MakeAmount(2))); }, "Adding 1+2 to " + type + ")"},
      {"add, value", [](auto& d) { d.AddUntyped(Boxed("gem"), Boxed(2.0)); }, "Adding gem+2 to " + type + ")"},
      {"add, absent", [](auto& d) { d.AddUntyped(Boxed("gem"), Boxed()); }, "Adding gem+null to " + type + ")"},
      {"set", [](auto& d) { d.SetUntyped(Boxed("coin"), Boxed(7)); }, "Setting 7 to " + type + "[coin]"},
      {"remove", [](auto& d) { d.RemoveUntyped(Boxed(3)); }, "Removing 3 from " + type},
  };
  for (const Case& c : cases) {
    // The capture is made anew for each case, so Errors can be compared with exactly one message.
    ReactiveTest::LogCapture log;
    Resources resources;
    resources.Add("coin", MakeAmount(5));
    DictionaryRecorder recorder(resources);
    c.change(resources);
    EXPECT_EQ(log.Errors(), Log{c.message}) << c.name;
    EXPECT_EQ(recorder.log, Log{}) << c.name;
    EXPECT_EQ(resources.Count(), 1) << c.name;
  }

  Resources resources;
  resources.Add("coin", MakeAmount(5));
  // Reads with a key of the wrong type simply find nothing: a null box or false, where the writes
  // above log an error.
  EXPECT_TRUE(resources.GetUntyped(Boxed(5)).IsNull());
  EXPECT_FALSE(resources.ContainsUntyped(Boxed(5)));
  EXPECT_TRUE(resources.ContainsUntyped(Boxed("coin")));
  EXPECT_EQ(resources.GetUntyped(Boxed("coin")).To<std::shared_ptr<Amount>>(), resources["coin"]);
}

TEST(ReactiveDictionaryJson, WritesBareAmountsUnderTheirKeys) {
  Resources resources;
  resources.Add("coin", MakeAmount(120.0));
  EXPECT_EQ(nlohmann::json(resources).dump(), R"({"coin":120.0})");

  resources.Add("wood", MakeAmount(2.5));
  resources.Add("gem", MakeAmount(0));
  // Plain json sorts its object keys, while ordered_json keeps the order of insertion. Only the
  // latter can show that the dictionary writes coin, wood, gem in its own order.
  EXPECT_EQ(nlohmann::ordered_json(resources).dump(), R"({"coin":120.0,"wood":2.5,"gem":0.0})");

  ReactiveDictionary<int, ReactiveValue<int>> upgrades;
  upgrades.Add(4, std::make_shared<ReactiveValue<int>>(2));
  upgrades.Add(1, std::make_shared<ReactiveValue<int>>(0));
  // JSON keys must be strings, so the integers are written as text, and 4 stays before 1 because
  // it was added first.
  EXPECT_EQ(nlohmann::ordered_json(upgrades).dump(), R"({"4":2,"1":0})");
}

TEST(ReactiveDictionaryJson, ReadingGoesThroughTheIndexerAndWatchesEveryLoadedValue) {
  Resources resources;
  resources.Add("coin", MakeAmount(1));
  DictionaryRecorder recorder(resources);

  nlohmann::json::parse(R"({"coin": 120.0, "wood": 3})").get_to(resources);
  // A key that is already present is overwritten and reported as changed, where Add would throw.
  // The integer 3 is accepted for a double amount.
  EXPECT_EQ(recorder.log, (Log{"changed coin=120", "changed", "added wood=3", "changed"}));

  recorder.log.clear();
  *resources["coin"] = 121.0;
  *resources["wood"] = 4.0;
  // Both amounts are forwarded without a Reinit, so loading has to attach the watchers that a
  // plain Set leaves out.
  EXPECT_EQ(recorder.log, (Log{"changed coin=121", "changed", "changed wood=4", "changed"}));
  EXPECT_EQ(nlohmann::json(resources).dump(), R"({"coin":121.0,"wood":4.0})");
}

TEST(ReactiveDictionaryJson, IntegerKeysRoundTripAndBadKeysAreRejected) {
  ReactiveDictionary<int, ReactiveValue<int>> upgrades;
  nlohmann::json::parse(R"({"1": 3, "-2": 5})").get_to(upgrades);
  ASSERT_EQ(upgrades.Count(), 2);
  EXPECT_EQ(upgrades[1]->Value(), 3);
  EXPECT_EQ(upgrades[-2]->Value(), 5);

  // The whole key must be a number: "1x" is refused despite its leading digit, and so is an empty
  // key. An array has no keys at all. Which exception is thrown is left open.
  for (const char* text : {R"({"x": 1})", R"({"1x": 1})", R"({"": 1})", R"([1])"}) {
    ReactiveDictionary<int, ReactiveValue<int>> target;
    EXPECT_ANY_THROW(nlohmann::json::parse(text).get_to(target)) << text;
  }
}

}  // namespace
