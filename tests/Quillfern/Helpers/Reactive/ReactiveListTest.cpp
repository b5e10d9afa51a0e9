/*
 * Checks an observable list through the order of its events, the items it ends up with, and its
 * JSON form. A recorder turns five events into short text lines, so each operation can be compared
 * with an exact sequence. Other tests read the items directly to check searching, sorting and
 * changes made from inside a listener. Access through boxed values is covered separately, because
 * it refuses a wrong type with a logged error, and JSON reading relies on that same path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "ReactiveTestSupport.h"

namespace {

using Quillfern::Helpers::Reactive::Boxed;
using Quillfern::Helpers::Reactive::ReactiveList;

// Writes every event of a list as one line: "+a@0" added, "-a@0" removed, "changed".
template <class T>
class ListRecorder {
 public:
  // Each added or removed item is announced twice, first without and then with its index, and both
  // are logged so that their order is checked too. The listeners capture this, so the recorder
  // must not be moved or outlived by events.
  explicit ListRecorder(ReactiveList<T>& list) {
    list.OnItemAdded().Add(std::function<void(Arg)>([this](Arg item) { log.push_back("+" + Text(item)); }));
    list.OnItemAddedAt().Add(std::function<void(int, Arg)>(
        [this](int index, Arg item) { log.push_back("+" + Text(item) + "@" + std::to_string(index)); }));
    list.OnItemRemoved().Add(std::function<void(Arg)>([this](Arg item) { log.push_back("-" + Text(item)); }));
    list.OnItemRemovedAt().Add(std::function<void(int, Arg)>(
        [this](int index, Arg item) { log.push_back("-" + Text(item) + "@" + std::to_string(index)); }));
    list.OnChanged().AddBaseListener([this] { log.push_back("changed"); });
  }
  std::vector<std::string> log;

 private:
  using Arg = Quillfern::Helpers::Reactive::ArgOf<T>;
  static std::string Text(Arg item) {
    // The choice must be made at compile time: std::to_string has no overload for strings, so an
    // ordinary if would not compile for a list of strings.
    if constexpr (std::is_same_v<T, std::string>) {
      return item;
    } else {
      return std::to_string(item);
    }
  }
};

using Log = std::vector<std::string>;

TEST(ReactiveList, OperationsRaiseTheirEventsInOrder) {
  struct Case {
    const char* name;
    std::function<void(ReactiveList<std::string>&)> change;
    Log expected;
  };
  // Every case starts from a, b, c. AddRange and Clear announce each item but raise "changed"
  // once, at the end. Clear reports the indexes the items had before, 0, 1 and 2, not 0 three
  // times. An indexer write and Sort raise only "changed", and a write of the whole value
  // announces the new items but not the ones it drops.
  const std::vector<Case> cases = {
      {"Add", [](auto& l) { l.Add("d"); }, {"+d", "+d@3", "changed"}},
      {"Insert", [](auto& l) { l.Insert(1, "x"); }, {"+x", "+x@1", "changed"}},
      {"AddRange", [](auto& l) { l.AddRange(std::vector<std::string>{"d", "e"}); },
       {"+d", "+d@3", "+e", "+e@4", "changed"}},
      {"Remove", [](auto& l) { EXPECT_TRUE(l.Remove("b")); }, {"-b", "-b@1", "changed"}},
      {"Remove missing", [](auto& l) { EXPECT_FALSE(l.Remove("z")); }, {}},
      {"RemoveAt", [](auto& l) { l.RemoveAt(2); }, {"-c", "-c@2", "changed"}},
      {"Clear", [](auto& l) { l.Clear(); }, {"-a", "-a@0", "-b", "-b@1", "-c", "-c@2", "changed"}},
      {"indexer write", [](auto& l) { l.Set(0, "z"); }, {"changed"}},
      {"Value write", [](auto& l) { l.SetValue({"x", "y"}); }, {"+x", "+x@0", "+y", "+y@1", "changed"}},
      {"Sort", [](auto& l) { l.Sort(std::greater<>()); }, {"changed"}},
  };
  for (const Case& c : cases) {
    ReactiveList<std::string> list{"a", "b", "c"};
    ListRecorder recorder(list);
    c.change(list);
    EXPECT_EQ(recorder.log, c.expected) << c.name;
  }
}

TEST(ReactiveList, ResultingItems) {
  ReactiveList<std::string> list{"a", "b", "c"};
  // Inserting at an index equal to the count is allowed and appends, giving a, b, c, d.
  list.Insert(3, "d");
  list.RemoveAt(0);
  // The range must be read as it was at the start, because the list grows while its items are
  // appended. The three items b, c, d end up exactly doubled.
  list.AddRange(list.Value());  // a range that is the list itself
  EXPECT_EQ(list.Value(), (std::vector<std::string>{"b", "c", "d", "b", "c", "d"}));
  // Only the first match goes: the c at index 1 is removed and the later one stays.
  EXPECT_TRUE(list.Remove("c"));
  EXPECT_EQ(list.Value(), (std::vector<std::string>{"b", "d", "b", "c", "d"}));
  EXPECT_EQ(list.LastIndexOf("d"), 4);
  // The list holds five items here, so 9 lies beyond the last allowed insert position, 5.
  EXPECT_THROW(list.Insert(9, "x"), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(-1), std::out_of_range);
}

TEST(ReactiveList, ListenersMayChangeTheListAgain) {
  ReactiveList<int> list;
  std::vector<int> seen;
  list.OnItemAddedAt().Add(std::function<void(int, int)>([&](int index, int item) {
    seen.push_back(index * 100 + item);
    // The condition ends the recursion: the nested Add raises this event again with item 2, which
    // adds nothing.
    if (item == 1) list.Add(2);
  }));
  list.Add(1);
  // Each entry is index * 100 + item. Item 1 at index 0 gives 1, and the nested item 2 at index 1
  // gives 102, so the first item was already stored when its listener ran.
  EXPECT_EQ(seen, (std::vector<int>{1, 102}));
  EXPECT_EQ(list.Value(), (std::vector<int>{1, 2}));
}

TEST(ReactiveList, SortsAndSearches) {
  ReactiveList<int> list{5, 1, 4, 1, 3};
  list.Sort();
  EXPECT_EQ(list.Value(), (std::vector<int>{1, 1, 3, 4, 5}));
  // Sort takes two kinds of comparer: one returning a bool for "less" and one returning a signed
  // number. They must be told apart, since read as a bool both -4 and 4 would mean "less".
  list.Sort([](const int& a, const int& b) { return b - a; });  // a comparison: descending
  EXPECT_EQ(list.Value(), (std::vector<int>{5, 4, 3, 1, 1}));
  // Only the three items from index 1 are sorted: 4, 3, 1 becomes 1, 3, 4, while the 5 in front
  // and the last 1 stay in place.
  list.Sort(1, 3, std::less<>());
  EXPECT_EQ(list.Value(), (std::vector<int>{5, 1, 3, 4, 1}));

  ReactiveList<int> sorted{10, 20, 30};
  EXPECT_EQ(sorted.BinarySearch(20), 1);
  // A missing item gives the complement of the index where it would be inserted. 25 belongs at
  // index 2, so the result is ~2, which is -3. The complement keeps even index 0 negative, as ~0
  // is -1.
  EXPECT_EQ(sorted.BinarySearch(25), ~2);
  EXPECT_EQ(sorted.BinarySearch(5), ~0);
  EXPECT_EQ(sorted.BinarySearch(99), ~3);
  EXPECT_EQ(sorted.FindIndex([](int v) { return v > 10; }), 1);
  EXPECT_EQ(sorted.FindLast([](int v) { return v < 30; }), 20);
  // With no match, Find returns the default of the item type. For integers that is 0, which looks
  // the same as a stored 0, while FindIndex returns a position.
  EXPECT_EQ(sorted.Find([](int v) { return v > 99; }), 0);
}

TEST(ReactiveList, UntypedOperationsRefuseOtherTypes) {
  struct Case {
    const char* name;
    std::function<void(ReactiveList<int>&)> change;
    std::string message;
  };
  const std::string type = "Quillfern::Helpers::Reactive::ReactiveList<int>";
  // No conversion is tried: 2.5 and true are refused by a list of integers just as text is. A
  // refused add returns -1 and leaves the items and events untouched.
  const std::vector<Case> cases = {
      {"add", [](auto& l) { EXPECT_EQ(l.AddUntyped(Boxed("x")), -1); }, "Adding x to " + type},
      {"add absent", [](auto& l) { EXPECT_EQ(l.AddUntyped(Boxed()), -1); }, "Adding null to " + type},
      {"insert", [](auto& l) { l.InsertUntyped(1, Boxed(2.5)); }, "Inserting 2.5 to " + type + "[1]"},
      {"remove", [](auto& l) { l.RemoveUntyped(Boxed(true)); }, "Removing True from " + type},
      {"set", [](auto& l) { l.SetUntyped(0, Boxed("y")); }, "Setting y to " + type + "[0]"},
  };
  for (const Case& c : cases) {
    ReactiveTest::LogCapture log;
    ReactiveList<int> list{1, 2};
    ListRecorder recorder(list);
    c.change(list);
    EXPECT_EQ(log.Errors(), Log{c.message}) << c.name;
    EXPECT_EQ(recorder.log, Log{}) << c.name;
    EXPECT_EQ(list.Value(), (std::vector<int>{1, 2})) << c.name;
  }

  ReactiveList<int> list{1, 2};
  // Searches also need the exact type, so the text "2" and the double 2.0 are not found although
  // the integer 2 is there.
  EXPECT_EQ(list.IndexOfUntyped(Boxed("2")), -1);
  EXPECT_FALSE(list.ContainsUntyped(Boxed(2.0)));
  EXPECT_EQ(list.IndexOfUntyped(Boxed(2)), 1);
  // A successful untyped add returns the index of the new item.
  EXPECT_EQ(list.AddUntyped(Boxed(3)), 2);
  EXPECT_EQ(list.GetUntyped(2).To<int>(), 3);
}

TEST(ReactiveList, AbsentItemsAreRefusedByAListOfObjects) {
  ReactiveTest::LogCapture log;
  ReactiveList<std::shared_ptr<std::string>> list;
  EXPECT_EQ(list.AddUntyped(Boxed(std::shared_ptr<std::string>())), -1);
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  // Searching backwards from position 0 can only match at the very start, so this tests the prefix
  // and leaves the type name after it open.
  EXPECT_EQ(log.Errors()[0].rfind("Adding null to ", 0), 0u) << log.Errors()[0];
  EXPECT_EQ(list.AddUntyped(Boxed(std::make_shared<std::string>("unit"))), 0);
}

struct Unit {
  int Level = 1;
};
// The JSON library finds this pair by argument-dependent lookup, so both functions must stay in
// the same namespace as the type.
void to_json(nlohmann::json& json, const Unit& unit) { json = {{"Level", unit.Level}}; }
void from_json(const nlohmann::json& json, Unit& unit) { unit.Level = json.at("Level").get<int>(); }

TEST(ReactiveListJson, WritesAnArrayInListOrder) {
  ReactiveList<int> numbers{3, 1, 2};
  EXPECT_EQ(nlohmann::json(numbers).dump(), "[3,1,2]");
  ReactiveList<float> reals{1.1f, 0.5f};
  // Widened to a double, 1.1f would print as roughly 1.1000000238, so the list must write floats
  // in their own shortest form.
  EXPECT_EQ(nlohmann::json(reals).dump(), "[1.1,0.5]");
  // The constructor accepts a null pointer, which the untyped add refuses, and it is written as a
  // JSON null.
  ReactiveList<std::shared_ptr<Unit>> units{std::make_shared<Unit>(Unit{4}), nullptr};
  EXPECT_EQ(nlohmann::json(units).dump(), R"([{"Level":4},null])");
}

TEST(ReactiveListJson, ReadingAppendsEveryItemThroughTheUntypedAdd) {
  ReactiveList<int> list{7};
  ListRecorder recorder(list);
  nlohmann::json::parse("[8, 9]").get_to(list);
  EXPECT_EQ(list.Value(), (std::vector<int>{7, 8, 9}));
  // Reading appends after the existing 7, and each item raises its own "changed" where AddRange
  // would raise one.
  EXPECT_EQ(recorder.log, (Log{"+8", "+8@1", "changed", "+9", "+9@2", "changed"}));

  EXPECT_THROW(nlohmann::json::parse(R"({"a": 1})").get_to(list), nlohmann::json::type_error);
}

TEST(ReactiveListJson, ObjectItemsRoundTripAndNullItemsAreRefused) {
  ReactiveTest::LogCapture log;
  ReactiveList<std::shared_ptr<Unit>> units;
  nlohmann::json::parse(R"([{"Level": 2}, null, {"Level": 5}])").get_to(units);
  // The null is logged and skipped, and loading goes on, so the item with level 5 lands at index
  // 1.
  ASSERT_EQ(units.Count(), 2);
  EXPECT_EQ(units[0]->Level, 2);
  EXPECT_EQ(units[1]->Level, 5);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0].rfind("Adding null to ", 0), 0u);
  EXPECT_EQ(nlohmann::json(units).dump(), R"([{"Level":2},{"Level":5}])");
}

}  // namespace
