// Random scripts of adds, removals and nested raises, run against the event and against a
// plain model of its rules: a raise calls, in order, the listeners present when it began that
// are still attached when their turn comes. The event stores its first listener inline and
// sweeps removed ones after the outermost raise, which is where order slips would hide.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EventModelTests {

enum class Kind { Typed, Thunk, OwningThunk };

// What a listener does when it is called: nothing, add one, remove one, or raise again.
struct Step {
  enum What { Nothing, AddOne, RemoveOne, RaiseAgain } what = Nothing;
  Kind kind = Kind::Typed;
  std::size_t pick = 0;  // which listener to remove, as an index into those alive
};

class Harness;

// A listener's identity for thunks: its own object, owned by the harness or by the event.
struct Target {
  Harness* harness = nullptr;
  int id = 0;
  void Run();
};

class Harness {
 public:
  explicit Harness(std::uint32_t seed) : random(seed) {}

  // Plays one script and returns the calls seen by the event and by the model.
  void Play(int steps) {
    for (int i = 0; i < steps; ++i) {
      const int roll = static_cast<int>(random() % 10);
      if (roll < 4) {
        AddListener(RandomKind());
      } else if (roll < 6) {
        RemoveAlive(random());
      } else {
        Raise();
      }
    }
  }

  std::vector<int> eventCalls;
  std::vector<int> modelCalls;

 private:
  friend struct Target;

  struct ModelEntry {
    int id;
    bool attached = true;
  };

  Kind RandomKind() { return static_cast<Kind>(random() % 3); }

  void AddListener(Kind kind) {
    const int id = ++lastId;
    model.push_back(std::make_shared<ModelEntry>(ModelEntry{id}));
    switch (kind) {
      case Kind::Typed:
        keys.push_back({});
        keys.back().Id = event.Add(std::function<void(int)>([this, id](int raisedDepth) { Called(id, raisedDepth); }));
        break;
      case Kind::Thunk: {
        auto& target = targets.emplace_back(std::make_unique<Target>(Target{this, id}));
        keys.push_back(Engine::ListenerKey::Of(target.get(), &Target::Run));
        event.AddBaseListener<&Target::Run>(target.get());
        break;
      }
      case Kind::OwningThunk: {
        auto target = std::make_shared<Target>(Target{this, id});
        keys.push_back(Engine::ListenerKey::Of(target.get(), &Target::Run));
        event.AddThunk(keys.back(), &Engine::EventBase::CallFixed<Target, &Target::Run>, std::move(target));
        break;
      }
    }
  }

  void RemoveAlive(std::size_t pick) {
    std::vector<std::size_t> alive;
    for (std::size_t i = 0; i < model.size(); ++i) {
      if (model[i]->attached) alive.push_back(i);
    }
    if (alive.empty()) return;
    const std::size_t index = alive[pick % alive.size()];
    model[index]->attached = false;
    const auto& key = keys[index];
    const bool removed = key.Id != 0 ? event.Remove(key.Id) : event.RemoveBaseListener(key);
    EXPECT_TRUE(removed);
  }

  void Raise() {
    // The model first: it must not see what the event's listeners do to the script.
    const std::vector<std::shared_ptr<ModelEntry>> present = model;
    modelStack.push_back(present);
    modelIndex.push_back(0);
    event.Invoke(depth);
    // Whatever the model still expects from this raise, the event left out.
    auto& rest = modelStack.back();
    for (std::size_t i = modelIndex.back(); i < rest.size(); ++i) {
      if (rest[i]->attached) modelCalls.push_back(rest[i]->id);
    }
    modelStack.pop_back();
    modelIndex.pop_back();
  }

  // Every call of an event listener: check it against the model's next call at this depth, then
  // act out the next step of the script.
  void Called(int id, int /*raisedDepth*/) {
    auto& present = modelStack.back();
    auto& next = modelIndex.back();
    while (next < present.size() && !present[next]->attached) ++next;
    modelCalls.push_back(next < present.size() ? present[next]->id : -1);
    ++next;
    eventCalls.push_back(id);
    if (depth >= 3) return;
    switch (random() % 8) {
      case 0:
        AddListener(RandomKind());
        break;
      case 1:
      case 2:
        RemoveAlive(random());
        break;
      case 3: {
        ++depth;
        Raise();
        --depth;
        break;
      }
      default:
        break;
    }
  }

  std::mt19937 random;
  Engine::Event<int> event;
  std::vector<std::unique_ptr<Target>> targets;
  std::vector<Engine::ListenerKey> keys;  // by listener, in the order added
  std::vector<std::shared_ptr<ModelEntry>> model;
  std::vector<std::vector<std::shared_ptr<ModelEntry>>> modelStack;
  std::vector<std::size_t> modelIndex;
  int lastId = 0;
  int depth = 0;
};

void Target::Run() { harness->Called(id, harness->depth); }

TEST(EventModel, RandomScriptsCallWhatTheRulesSay) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Harness harness(seed);
    harness.Play(120);
    ASSERT_EQ(harness.eventCalls, harness.modelCalls) << "seed " << seed;
    ASSERT_FALSE(harness.eventCalls.empty()) << "seed " << seed;  // the script did raise
  }
}

}  // namespace
