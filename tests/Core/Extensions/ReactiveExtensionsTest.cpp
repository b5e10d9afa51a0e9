/*
 * Checks the helpers that subscribe to reactive values and lists, with an immediate first call or
 * without one, and remove the subscription again. What is needed to unsubscribe depends on what
 * was subscribed: an object with its method, a function pointer, or the id handed back for a
 * callable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Extensions/ReactiveExtensions.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace {

using Core::Extensions::ReactiveExtensions;
using Quillfern::Helpers::Reactive::ReactiveList;
using Quillfern::Helpers::Reactive::ReactiveValue;

struct Panel {
  std::vector<int> shown;
  int refreshes = 0;
  void OnCoins(int coins) { shown.push_back(coins); }
  void Refresh() { ++refreshes; }
};

// A plain function cannot capture, so it records into a global, which the test clears before use.
std::vector<int> freeFunctionHeard;
void RememberCoins(int coins) { freeFunctionHeard.push_back(coins); }

TEST(ReactiveExtensions, SubscribeAndCallDeliversTheCurrentValueThenEveryChange) {
  ReactiveValue<int> coins(7);
  Panel panel;
  ReactiveExtensions::SubscribeAndCall(coins, &panel, &Panel::OnCoins);
  coins = 8;
  // Assigning an equal value notifies nobody, so the panel hears 7 on subscribing and 8 once.
  coins = 8;
  EXPECT_EQ(panel.shown, (std::vector<int>{7, 8}));

  EXPECT_TRUE(ReactiveExtensions::Unsubscribe(coins, &panel, &Panel::OnCoins));
  coins = 9;
  EXPECT_EQ(panel.shown, (std::vector<int>{7, 8}));
}

TEST(ReactiveExtensions, CallablesAreRemovedByTheirId) {
  ReactiveValue<int> coins(1);
  std::vector<int> heard;
  // A lambda cannot be compared with another, so the returned id is the only handle for removing
  // it.
  const auto id = ReactiveExtensions::SubscribeAndCall(coins, [&](int value) { heard.push_back(value); });
  coins = 2;
  EXPECT_TRUE(ReactiveExtensions::Unsubscribe(coins, id));
  coins = 3;
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
}

TEST(ReactiveExtensions, FunctionsAndParameterlessMethods) {
  freeFunctionHeard.clear();
  ReactiveValue<int> coins(4);
  ReactiveExtensions::SubscribeAndCall(coins, &RememberCoins);
  coins = 5;
  EXPECT_TRUE(ReactiveExtensions::Unsubscribe(coins, &RememberCoins));
  coins = 6;
  EXPECT_EQ(freeFunctionHeard, (std::vector<int>{4, 5}));

  ReactiveList<int> units;
  Panel panel;
  // Refresh runs on subscribing and after each Add, which makes 3 calls.
  ReactiveExtensions::SubscribeAndCall(units, &panel, &Panel::Refresh);
  units.Add(1);
  // The lambda replaces shown each time, so the last call, after Add(2), leaves {1, 2}.
  ReactiveExtensions::Subscribe(units, [&](const ReactiveList<int>& list) { panel.shown = list.Value(); });
  units.Add(2);
  EXPECT_EQ(panel.refreshes, 3);
  EXPECT_EQ(panel.shown, (std::vector<int>{1, 2}));
}

}  // namespace
