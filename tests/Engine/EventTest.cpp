#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"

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

}  // namespace
