#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Support/AllocationCounter.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EventTests {

using Engine::Event;

struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnAny() { log->push_back(name + ":any"); }
};

TEST(Event, ListenersRunInOrderAdded) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Event<int> event;
  event.Add(&b, &Recorder::OnValue);
  event.Add(&a, &Recorder::OnValue);
  event.Add(&a, &Recorder::OnAny);
  event.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7", "a:any"}));
}

TEST(Event, RemovalIsByOwnerAndMethodIdentity) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  Event<int> event;
  event.Add(&a, &Recorder::OnValue);
  event.Add(&b, &Recorder::OnValue);
  event.Add(&a, &Recorder::OnAny);
  EXPECT_TRUE(event.Remove(&a, &Recorder::OnValue));
  EXPECT_FALSE(event.Remove(&a, &Recorder::OnValue));  // already gone
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:any"}));
  EXPECT_TRUE(event.Remove(&a, &Recorder::OnAny));
  EXPECT_EQ(event.Count(), 1);
}

TEST(Event, ListenerAddedDuringRaiseRunsFromNextRaise) {
  Event<> event;
  int late = 0;
  bool added = false;
  event.Add(std::function<void()>([&] {
    if (!added) {
      added = true;
      event.Add(std::function<void()>([&] { ++late; }));
    }
  }));
  event.Invoke();
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(Event, RemovingDuringRaiseIsSafeAndTakesEffectAtOnce) {
  Event<int> event;
  std::vector<std::string> log;
  Engine::ListenerId second = 0;
  Engine::ListenerId self = 0;
  self = event.Add([&](int) {
    log.push_back("first");
    event.Remove(self);    // removes the running listener
    event.Remove(second);  // and one that has not run yet
  });
  second = event.Add([&](int) { log.push_back("second"); });
  event.Add([&](int) { log.push_back("third"); });
  event.Invoke(0);
  event.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(Event, NestedRaiseSeesTheSameListeners) {
  Event<int> event;
  std::vector<int> seen;
  event.Add([&](int depth) {
    seen.push_back(depth);
    if (depth == 0) event.Invoke(1);
  });
  event.Add([&](int depth) { seen.push_back(10 + depth); });
  event.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
}

TEST(Event, BaseListenerAttachesToAnyEventUntyped) {
  Event<std::string, double> event;
  Engine::EventBase& untyped = event;
  int calls = 0;
  const auto id = untyped.AddBaseListener([&] { ++calls; });
  event.Invoke("x", 1.0);
  untyped.Remove(id);
  event.Invoke("y", 2.0);
  EXPECT_EQ(calls, 1);
}

TEST(Event, SubscriptionDetachesWhenReleased) {
  Event<int> event;
  int sum = 0;
  {
    auto subscription = Engine::Subscribe(event, [&](int v) { sum += v; });
    event.Invoke(2);
  }
  event.Invoke(5);
  EXPECT_EQ(sum, 2);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, RemoveAllByOwner) {
  Event<int> event;
  int owner = 0;
  int calls = 0;
  event.Add(&owner, [&](int) { ++calls; });
  event.Add(&owner, [&](int) { ++calls; });
  event.Add([&](int) { ++calls; });
  EXPECT_EQ(event.RemoveAll(&owner), 2);
  event.Invoke(0);
  EXPECT_EQ(calls, 1);
}

// The first listener lives in the event itself; removing it must hand its place to the next
// one without changing the order of the rest.
TEST(Event, OrderHoldsWhenTheFirstListenerGoes) {
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"}, c{&log, "c"}, d{&log, "d"};
  Event<int> event;
  event.Add(&a, &Recorder::OnValue);
  event.Add(&b, &Recorder::OnValue);
  event.Add(&c, &Recorder::OnValue);
  event.Remove(&a, &Recorder::OnValue);
  event.Add(&d, &Recorder::OnValue);
  event.Invoke(1);
  event.Remove(&b, &Recorder::OnValue);
  event.Remove(&c, &Recorder::OnValue);
  event.Remove(&d, &Recorder::OnValue);
  EXPECT_TRUE(event.Empty());
  event.Add(&a, &Recorder::OnValue);  // an emptied event takes listeners again
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"b:1", "c:1", "d:1", "a:2"}));
}

struct Counter {
  int calls = 0;
  Engine::Event<>* event = nullptr;
  void Hit() { ++calls; }
  void HitAndLeave() {
    event->RemoveBaseListener(this, &Counter::HitAndLeave);
    ++calls;  // still running after its own removal
  }
};

// Parameterless member listeners: the compile-time form and the run-time form share a key, so
// either removes the other, and a lone one may remove itself while it runs.
TEST(Event, MemberThunksShareKeysAndMayLeaveWhileRunning) {
  Event<int> event;
  Engine::EventBase& untyped = event;
  Counter counter;
  untyped.AddBaseListener<&Counter::Hit>(&counter);
  event.Invoke(1);
  EXPECT_TRUE(untyped.RemoveBaseListener(&counter, &Counter::Hit));
  event.Invoke(2);
  EXPECT_EQ(counter.calls, 1);

  Event<> alone;
  Counter leaving;
  leaving.event = &alone;
  alone.AddBaseListener<&Counter::HitAndLeave>(&leaving);
  alone.Invoke();
  alone.Invoke();
  EXPECT_EQ(leaving.calls, 1);
  EXPECT_TRUE(alone.Empty());
}

// A listener that owns what it acts on keeps it while it runs, even when it is removed (and
// the owner dropped) from inside its own call; the sanitizer build catches a use after free.
TEST(Event, OwningListenerOutlivesItsRemovalDuringTheRaise) {
  struct Target {
    Engine::Event<>* event = nullptr;
    std::vector<std::string>* log = nullptr;
    std::string name = "kept";
    void Run() {
      event->RemoveBaseListener(Engine::ListenerKey::Of(this, &Target::Run));
      log->push_back(name);
    }
  };
  std::vector<std::string> log;
  Event<> event;
  auto target = std::make_shared<Target>();
  target->event = &event;
  target->log = &log;
  const Engine::ListenerKey key = Engine::ListenerKey::Of(target.get(), &Target::Run);
  event.AddThunk(key, &Engine::EventBase::CallFixed<Target, &Target::Run>, target);
  target.reset();  // the event holds the only reference now
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(event.Empty());
}

// Listeners past the first few live in further blocks of entries; a listener that adds many
// others while it runs (so new blocks are made) must still be intact afterwards. The sanitizer
// build catches a handler that was moved out from under its own call.
TEST(Event, AddingManyDuringARaiseLeavesTheRunningListenerInPlace) {
  for (const int before : {0, 3, 4, 11}) {
    Event<int> event;
    std::vector<std::string> log;
    for (int i = 0; i < before; ++i) event.Add([&log, i](int) { log.push_back(std::to_string(i)); });
    bool added = false;
    event.Add([&, name = std::string(40, 'x')](int) {
      if (!added) {
        added = true;
        for (int i = 0; i < 40; ++i) event.Add([&log, i](int) { log.push_back("late" + std::to_string(i)); });
      }
      log.push_back(name.substr(0, 3));  // its own capture, read after the additions
    });
    event.Invoke(0);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(before) + 1) << before << " before";
    EXPECT_EQ(log.back(), "xxx");
    log.clear();
    event.Invoke(0);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(before) + 41) << before << " before";
    EXPECT_EQ(log[static_cast<std::size_t>(before)], "xxx");
    EXPECT_EQ(log.back(), "late39");
  }
}

// Removals anywhere among many listeners close the gaps without changing the order, and the
// freed entries take the next listeners.
TEST(Event, RemovalsAmongManyListenersKeepTheOrder) {
  struct Case {
    const char* name;
    std::vector<int> removed;  // indices into the twenty listeners added
  };
  const std::vector<Case> cases = {
      {"the first", {0}},
      {"the last", {19}},
      {"across the edge of a block", {3, 4, 5, 6}},
      {"every other one", {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
      {"all but the last", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const Case& test : cases) {
    Event<int> event;
    std::vector<int> calls;
    std::vector<Engine::ListenerId> ids;
    for (int i = 0; i < 20; ++i) ids.push_back(event.Add([&calls, i](int) { calls.push_back(i); }));
    for (const int index : test.removed) EXPECT_TRUE(event.Remove(ids[static_cast<std::size_t>(index)])) << test.name;
    for (int i = 20; i < 23; ++i) event.Add([&calls, i](int) { calls.push_back(i); });
    event.Invoke(0);

    std::vector<int> expected;
    for (int i = 0; i < 23; ++i) {
      if (std::find(test.removed.begin(), test.removed.end(), i) == test.removed.end()) expected.push_back(i);
    }
    EXPECT_EQ(calls, expected) << test.name;
    EXPECT_EQ(event.Count(), static_cast<int>(expected.size())) << test.name;
  }
}

// A view that subscribes and leaves again and again, next to listeners that stay, reuses the
// entry it freed: after the first time, neither step allocates.
TEST(Event, SubscribingAgainAfterLeavingDoesNotAllocate) {
  for (const int staying : {0, 1, 4, 5, 12}) {
    Event<int> event;
    int sum = 0;
    for (int i = 0; i < staying; ++i) event.Add([&sum](int v) { sum += v; });
    const std::function<void(int)> view = [&sum](int v) { sum -= v; };
    event.Remove(event.Add(view));

    const Support::AllocationScope scope;
    for (int i = 0; i < 100; ++i) {
      const Engine::ListenerId id = event.Add(view);
      event.Invoke(1);
      EXPECT_TRUE(event.Remove(id));
    }
    EXPECT_EQ(scope.Count(), 0u) << staying << " staying";
    EXPECT_EQ(sum, (staying - 1) * 100) << staying << " staying";
    EXPECT_EQ(event.Count(), staying);
  }
}

}  // namespace
