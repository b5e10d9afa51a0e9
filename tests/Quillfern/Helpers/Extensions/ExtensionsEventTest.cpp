/*
 * Exercises the helpers that attach a listener and, where initial values are given, call it with
 * them straight away. Lambdas and a small panel struct record what they hear, so each test can
 * compare the order of initial and later calls, then check that removal really stops delivery.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Quillfern/Helpers/Events/TypedEvents.h"
#include "Quillfern/Helpers/Extensions/ExtensionsEvent.h"

namespace {

using Quillfern::Helpers::Events::EventConcrete;
using Quillfern::Helpers::Events::EventInt;
using Quillfern::Helpers::Extensions::ExtensionsEvent;
using testing::ElementsAre;

struct CoinPanel {
  std::vector<int> shown;
  int refreshes = 0;
  void Show(int coins) { shown.push_back(coins); }
  void Refresh() { ++refreshes; }
};

TEST(ExtensionsEvent, AddListenerCallsAtOnceWithTheInitialValue) {
  EventInt changed;
  std::vector<int> heard;
  const Engine::ListenerId id = ExtensionsEvent::AddListener(&changed, [&heard](int v) { heard.push_back(v); }, 7);
  changed.Invoke(8);
  EXPECT_THAT(heard, ElementsAre(7, 8));
  // Removal by the returned id also leaves the event empty, which the final Empty() check relies
  // on.
  EXPECT_TRUE(changed.Remove(id));

  // No event: the call still gets the initial value. No call: nothing is added.
  ExtensionsEvent::AddListener(static_cast<EventInt*>(nullptr), [&heard](int v) { heard.push_back(v); }, 1);
  // An empty handler gives id 0, and the initial value 2 reaches nobody, so the heard list ends at
  // 1.
  EXPECT_EQ(ExtensionsEvent::AddListener(&changed, EventInt::Handler{}, 2), 0u);
  EXPECT_THAT(heard, ElementsAre(7, 8, 1));
  EXPECT_TRUE(changed.Empty());
}

TEST(ExtensionsEvent, SequencesCallOncePerElement) {
  EventInt single;
  std::vector<int> heard;
  ExtensionsEvent::AddListener(&single, [&heard](int v) { heard.push_back(v); }, std::vector<int>{1, 2, 3});
  EXPECT_THAT(heard, ElementsAre(1, 2, 3));

  EventConcrete<std::string, int> pair;
  std::vector<std::string> pairs;
  // Each tuple is unpacked into the handler's arguments. The later Invoke adds just one entry, so
  // the handler was attached once, not once per element.
  ExtensionsEvent::AddListener(
      &pair, [&pairs](std::string id, int amount) { pairs.push_back(id + "=" + std::to_string(amount)); },
      std::vector<std::tuple<std::string, int>>{{"coin", 5}, {"gem", 1}});
  pair.Invoke("wood", 2);
  EXPECT_THAT(pairs, ElementsAre("coin=5", "gem=1", "wood=2"));
}

TEST(ExtensionsEvent, MemberListenersPairWithTheirRemoval) {
  EventInt changed;
  CoinPanel panel;
  ExtensionsEvent::AddListener(&changed, &panel, &CoinPanel::Show, 100);
  changed.Invoke(90);
  // The object and method pair identifies the listener, so no id has to be kept. The 80 sent
  // afterwards is not recorded.
  EXPECT_TRUE(changed.Remove(&panel, &CoinPanel::Show));
  changed.Invoke(80);
  EXPECT_THAT(panel.shown, ElementsAre(100, 90));
}

TEST(ExtensionsEvent, BaseListenersAttachToAnyEvent) {
  EventConcrete<std::string, int, float> any;
  CoinPanel panel;
  // Refresh takes no arguments: a base listener drops the event's three values and just learns
  // that it fired.
  ExtensionsEvent::AddBaseListener(&any, &panel, &CoinPanel::Refresh);
  any.Invoke("x", 1, 2.0f);
  EXPECT_TRUE(ExtensionsEvent::RemoveBaseListener(&any, &panel, &CoinPanel::Refresh));
  any.Invoke("y", 1, 2.0f);
  EXPECT_EQ(panel.refreshes, 1);

  int calls = 0;
  const Engine::ListenerId id = ExtensionsEvent::AddBaseListener(&any, [&calls] { ++calls; });
  any.Invoke("z", 0, 0.0f);
  EXPECT_TRUE(ExtensionsEvent::RemoveBaseListener(&any, id));
  // A null event is tolerated and reported as nothing removed.
  EXPECT_FALSE(ExtensionsEvent::RemoveBaseListener(nullptr, id));
  EXPECT_EQ(calls, 1);
}

}  // namespace
