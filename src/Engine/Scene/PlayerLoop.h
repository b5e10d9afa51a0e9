#pragma once
// One frame of an application, in this order:
//   Time::BeginFrame, the HTTP client's Poll (Application::PollHttp), OnBeginFrame
//   start pass (Start of components enabled since the last pass, in WakeOrder, then in the
//     order they were enabled: a scope context starts its services before its scene starts)
//   fixed steps: FixedUpdate of every component, then OnFixedUpdate, per due step
//   start pass again (components enabled during the fixed steps)
//   Update
//   OnAfterUpdate: routines, timers and tweens tick here (they attach to this event)
//   LateUpdate
//   end-of-frame destruction (Destroy calls of this frame and delays that ran out), then the
//     actions waiting for it (AfterDestruction: the disposal of destroyed scopes)
//   pending scene loads
//   OnEndOfFrame (drawing)
// See Component.h for what each component receives. A frame in steady state allocates nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Object/ObjectTable.h"

namespace Engine {

class Application;
class Component;
class GameObject;
class Object;

class PlayerLoop {
 public:
  explicit PlayerLoop(Application& application);
  ~PlayerLoop();
  PlayerLoop(const PlayerLoop&) = delete;
  PlayerLoop& operator=(const PlayerLoop&) = delete;

  // Runs one frame that took realDelta seconds of real time.
  void Step(float realDelta);
  // True while Step runs.
  bool InFrame() const { return inFrame; }

  // See Object::Destroy.
  void Destroy(Object& object, float delaySeconds = 0.0f);
  // Runs the end-of-frame destruction now, for code that runs between frames (tools,
  // tests); during a frame it refuses, as freeing objects mid-update is what it is there
  // to prevent.
  void FlushDestruction();
  // Runs action once the objects being destroyed now are freed: after this frame's
  // end-of-frame destruction, or after the scene unload under way. A scope context disposes
  // its scope this way, so no OnDisable or OnDestroy of its scene meets a disposed service.
  void AfterDestruction(std::function<void()> action);

  Event<> OnBeginFrame;
  Event<> OnFixedUpdate;
  Event<> OnAfterUpdate;
  Event<> OnEndOfFrame;

  // Objects activated while a batch is open wake together when the outermost batch closes,
  // in WakeOrder (see Component.h). SetActive opens one; so does a scene or template load
  // around the activation of all its roots.
  class [[nodiscard]] WakeBatch {
   public:
    explicit WakeBatch(PlayerLoop& owner) : loop(owner) { ++loop.openWakeBatches; }
    ~WakeBatch() {
      if (--loop.openWakeBatches == 0) loop.RunWakes();
    }
    WakeBatch(const WakeBatch&) = delete;
    WakeBatch& operator=(const WakeBatch&) = delete;

   private:
    PlayerLoop& loop;
  };

  // Components that have started and are not yet freed (for tests and diagnostics).
  std::size_t UpdateListSize() const { return updateList.size() - holes; }
  // Of those, the ones the Update walk still visits: a component whose type leaves Update at
  // its default drops out after its first one.
  std::size_t UpdateWalkSize() const { return calls[UpdateCall].Items.size() - calls[UpdateCall].Holes; }

 private:
  friend class Component;

  // A UI element destroyed: counted as a UI structure and ray-cast target change at once.
  void MarkUiDestroyed();

  struct DelayedDestroy {
    ObjectId Target;
    double Due;
  };

  friend class GameObject;
  friend class SceneManager;

  void QueueWake(Component& component) { toWake.push_back(&component); }
  void RunWakes();
  static void SortByWakeOrder(std::vector<Component*>& list);
  void RunAfterDestruction();
  void QueueStart(Component& component);
  void Forget(Component& component);
  void RunStarts();
  void Compact();
  // The per-frame calls, each with its own list (see calls).
  enum CallKind { FixedUpdateCall, UpdateCall, LateUpdateCall, CallKinds };
  void Walk(CallKind kind);
  void DestroyPending();
  void MarkDestroyed(Object& object);
  void DestroyNow(Object& object);

  Application& app;
  std::vector<Component*> updateList;  // started components in start order; null once freed
  std::size_t holes = 0;
  // For each per-frame call, the started components that may need it, in start order. A
  // component whose type leaves the call at its default leaves the list after its first one:
  // most components of a figure (its shapes, its data) never have anything to do per frame.
  struct CallList {
    std::vector<Component*> Items;
    std::size_t Holes = 0;
  };
  CallList calls[CallKinds];
  std::vector<Component*> pendingStart;
  std::vector<Component*> starting;
  std::vector<ObjectId> destroyQueue;
  std::vector<ObjectId> destroying;
  std::vector<DelayedDestroy> delayed;
  std::vector<std::function<void()>> afterDestruction;
  bool inFrame = false;
  // Components of the open wake batch; the lists of the batches being woken, one per nesting
  // level (an Awake may activate more), kept for reuse so waking does not allocate.
  std::vector<Component*> toWake;
  std::deque<std::vector<Component*>> waking;
  std::size_t wakeDepth = 0;
  int openWakeBatches = 0;
};

}  // namespace Engine
