#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveUtility.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace {

using namespace Quillfern::Helpers::Reactive;

class Upgrade : public ReactiveBase<Upgrade> {
 public:
  ReactiveValue<int> Level{0};
  ReactiveValue<double> Multiplier{1.0};
  int plainCount = 0;  // not reactive: changing it is no change of the container

  Upgrade() { WireMembers(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Level", &Upgrade::Level), Engine::Field("Multiplier", &Upgrade::Multiplier),
                      Engine::Field("plainCount", &Upgrade::plainCount)};
  }
};

class Building : public ReactiveBase<Building> {
 public:
  ReactiveValue<int> Rank{1};
  Upgrade Track;
  ReactiveList<int> Places;
  std::shared_ptr<ReactiveValue<int>> Optional;  // wired only when made with one
  ReactiveValue<bool> Selected;                  // runtime state, not saved

  Building() { WireMembers(); }
  explicit Building(int optional) : Optional(std::make_shared<ReactiveValue<int>>(optional)) { WireMembers(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Rank", &Building::Rank), Engine::Field("Track", &Building::Track),
                      Engine::Field("Places", &Building::Places), Engine::Field("Optional", &Building::Optional)};
  }
  static constexpr auto RuntimeFields() { return std::tuple{Engine::Field("Selected", &Building::Selected)}; }
};

// A record that is not itself reactive but marks itself dirty when a reactive member changes.
struct SlotLike {
  ReactiveValue<int> Coins{0};
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  int dirty = 0;
  void SetDirty() { ++dirty; }
  void SetDirty(int channel) { dirty += 100 * channel; }  // an overload, as a slot has
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Coins", &SlotLike::Coins), Engine::Field("Resources", &SlotLike::Resources)};
  }
};

TEST(ReactiveBase, RaisesOnceWithItselfPerChangeOfAnyMember) {
  Upgrade upgrade;
  std::vector<const Upgrade*> heard;
  upgrade.OnChanged().Add(std::function<void(const Upgrade&)>([&](const Upgrade& u) { heard.push_back(&u); }));

  upgrade.Level = 1;
  upgrade.Multiplier = 1.5;
  upgrade.Level = 1;  // equal: nothing
  upgrade.plainCount = 7;

  EXPECT_EQ(heard, (std::vector<const Upgrade*>{&upgrade, &upgrade}));
  EXPECT_EQ(&upgrade.Value(), &upgrade);
}

TEST(ReactiveBase, NestedContainersListsAndRuntimeMembersPropagateUpward) {
  Building building;
  int changes = 0;
  building.OnChanged().AddBaseListener([&] { ++changes; });

  building.Track.Level = 2;   // nested container
  building.Places.Add(3);     // reactive list
  building.Selected = true;   // runtime field
  building.Rank = 2;
  EXPECT_EQ(changes, 4);

  building.Track.OnChanged();  // taking the nested event again must not wire it twice
  building.Track.Multiplier = 2.0;
  EXPECT_EQ(changes, 5);
}

// Wiring is part of construction: a member that holds its object then is wired, one set
// afterwards is not, even when nobody has listened yet.
TEST(ReactiveBase, OnlyMembersPresentAtConstructionAreWired) {
  Building empty;
  empty.Optional = std::make_shared<ReactiveValue<int>>(0);
  int emptyChanges = 0;
  empty.OnChanged().AddBaseListener([&] { ++emptyChanges; });
  *empty.Optional = 4;
  EXPECT_EQ(emptyChanges, 0);
  empty.Rank = 5;
  EXPECT_EQ(emptyChanges, 1);

  Building holding(0);
  int changes = 0;
  holding.OnChanged().AddBaseListener([&] { ++changes; });
  *holding.Optional = 4;
  EXPECT_EQ(changes, 1);

  // Replaced after wiring: the new object is not wired.
  holding.Optional = std::make_shared<ReactiveValue<int>>(0);
  *holding.Optional = 4;
  EXPECT_EQ(changes, 1);
}

// A container whose constructor forgot to wire says so when its event is first taken, and then
// works as if it had.
class Forgetful : public ReactiveBase<Forgetful> {
 public:
  ReactiveValue<int> Level{0};
  static constexpr auto Fields() { return std::tuple{Engine::Field("Level", &Forgetful::Level)}; }
};

TEST(ReactiveBase, AContainerThatWasNotWiredIsReported) {
  Engine::Application app(Engine::ApplicationSettings{});
  std::vector<std::string> errors;
  app.GetLogger().OnLogMessage.Add(std::function<void(const Engine::LogMessage&)>(
      [&](const Engine::LogMessage& message) { errors.push_back(message.Message); }));
  Forgetful forgetful;
  int changes = 0;
  forgetful.OnChanged().AddBaseListener([&] { ++changes; });
  forgetful.OnChanged();
  forgetful.Level = 1;
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Forgetful was not wired at construction: its constructor must end with WireMembers()"});
}

TEST(ReactiveBase, SilentStoresDoNotReachTheContainer) {
  Upgrade upgrade;
  int changes = 0;
  upgrade.OnChanged().AddBaseListener([&] { ++changes; });
  upgrade.Level.SetUntypedValue(Boxed(8));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(upgrade.Level.Value(), 8);
}

TEST(ReactiveUtility, ListenAndUnlistenPairUpByOwnerAndCallback) {
  SlotLike slot;
  ReactiveUtility::ListenAllReactiveFields(slot, &slot, &SlotLike::SetDirty, true);

  slot.Coins = 10;
  slot.Resources.Get("coin", true);
  *slot.Resources["coin"] = 5.0;  // through the dictionary's watcher
  EXPECT_EQ(slot.dirty, 3);

  // A reaction made anew for the same owner and callback removes the first one.
  ReactiveUtility::ListenAllReactiveFields(slot, ChangeReaction::Of(&slot, &SlotLike::SetDirty), false);
  slot.Coins = 11;
  *slot.Resources["coin"] = 6.0;
  EXPECT_EQ(slot.dirty, 3);
}

TEST(ReactiveUtility, RemovingThenAddingLeavesExactlyOneListener) {
  SlotLike slot;
  ReactiveUtility::ListenAllReactiveFields(slot, &slot, &SlotLike::SetDirty, true);
  ReactiveUtility::ListenAllReactiveFields(slot, &slot, &SlotLike::SetDirty, false);
  ReactiveUtility::ListenAllReactiveFields(slot, &slot, &SlotLike::SetDirty, true);
  slot.Coins = 1;
  EXPECT_EQ(slot.dirty, 1);
}

TEST(ReactiveUtility, ValueTypes) {
  static_assert(std::is_same_v<ReactiveValueTypeOf<ReactiveValue<int>>, int>);
  static_assert(std::is_same_v<ReactiveValueTypeOf<Upgrade>, Upgrade>);
  static_assert(std::is_same_v<ReactiveValueTypeOf<ReactiveList<int>>, std::vector<int>>);
  static_assert(std::is_void_v<ReactiveValueTypeOf<int>>);
  static_assert(std::is_void_v<ReactiveValueTypeOf<SlotLike>>);

  EXPECT_EQ(ReactiveUtility::GetReactiveValueType<ReactiveValue<std::string>>(), &typeid(std::string));
  EXPECT_EQ(ReactiveUtility::GetReactiveValueType<SlotLike>(), nullptr);

  ReactiveValue<double> amount;
  Upgrade upgrade;
  const IReactive<>& seenUntyped = amount;
  EXPECT_EQ(*ReactiveUtility::GetReactiveValueType(seenUntyped), typeid(double));
  EXPECT_EQ(*ReactiveUtility::GetReactiveValueType(upgrade), typeid(Upgrade));
}

}  // namespace
