#pragma once
// One frame of an application, in this order:
//   Time::BeginFrame, OnBeginFrame
//   start pass (Start of components enabled since the last pass)
//   fixed steps: FixedUpdate of every component, then OnFixedUpdate, per due step
//   start pass again (components enabled during the fixed steps)
//   Update
//   OnAfterUpdate: routines, timers and tweens tick here (they attach to this event)
//   LateUpdate
//   end-of-frame destruction (Destroy calls of this frame and delays that ran out)
//   pending scene loads
//   OnEndOfFrame (drawing)
// See Component.h for what each component receives. A frame in steady state allocates nothing.

#include <cstdint>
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

  Event<> OnBeginFrame;
  Event<> OnFixedUpdate;
  Event<> OnAfterUpdate;
  Event<> OnEndOfFrame;

  // Components that have started and are not yet freed (for tests and diagnostics).
  std::size_t UpdateListSize() const { return updateList.size() - holes; }

 private:
  friend class Component;

  struct DelayedDestroy {
    ObjectId Target;
    double Due;
  };

  void QueueStart(Component& component);
  void Forget(Component& component);
  void RunStarts();
  void Compact();
  void Walk(void (Component::*call)(), const char* name);
  void DestroyPending();
  void MarkDestroyed(Object& object);
  void DestroyNow(Object& object);

  Application& app;
  std::vector<Component*> updateList;  // started components in start order; null once freed
  std::size_t holes = 0;
  std::vector<Component*> pendingStart;
  std::vector<Component*> starting;
  std::vector<ObjectId> destroyQueue;
  std::vector<ObjectId> destroying;
  std::vector<DelayedDestroy> delayed;
  bool inFrame = false;
};

}  // namespace Engine
