#include "Engine/Scene/PlayerLoop.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {

namespace {
// Delays are floats added to a double clock: 0.3f is a little more than three 0.1f frames.
constexpr double DueTolerance = 1e-5;
}  // namespace

PlayerLoop::PlayerLoop(Application& application) : app(application) {}

PlayerLoop::~PlayerLoop() = default;

void PlayerLoop::Step(float realDelta) {
  if (inFrame) {
    app.GetLogger().LogError("PlayerLoop::Step called from inside a frame; ignored");
    return;
  }
  inFrame = true;
  struct EndFrame {
    bool& flag;
    ~EndFrame() { flag = false; }
  } endFrame{inFrame};

  Time& time = app.GetTime();
  time.BeginFrame(realDelta);
  app.GetLogger().SetFrame(time.FrameCount());
  Compact();
  // Transfers that ended since the last frame read done from here on, for the whole frame.
  app.PollHttp();
  OnBeginFrame.Invoke();

  RunStarts();
  while (time.NextFixedStep()) {
    Walk(FixedUpdateCall);
    OnFixedUpdate.Invoke();
  }
  time.EndFixedSteps();

  RunStarts();
  Walk(UpdateCall);
  // Routines, timers and tweens.
  OnAfterUpdate.Invoke();
  Walk(LateUpdateCall);

  DestroyPending();
  app.Scenes().ApplyPendingLoads();
  OnEndOfFrame.Invoke();
}

void PlayerLoop::RunWakes() {
  if (toWake.empty()) return;
  if (waking.size() <= wakeDepth) waking.emplace_back();
  std::vector<Component*>& list = waking[wakeDepth];
  list.swap(toWake);
  ++wakeDepth;
  struct Done {
    PlayerLoop& loop;
    std::vector<Component*>& list;
    ~Done() {
      list.clear();
      --loop.wakeDepth;
    }
  } done{*this, list};
  SortByWakeOrder(list);
  // By index over a list of our own: an Awake may re-parent objects or activate others (their
  // own batch wakes at once), and a component freed meanwhile is nulled by Forget.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (Component* component = list[i]) component->Refresh();
  }
}

void PlayerLoop::SortByWakeOrder(std::vector<Component*>& list) {
  const auto order = [](const Component* c) { return c != nullptr ? c->WakeOrder() : 0; };
  if (std::all_of(list.begin(), list.end(), [&](const Component* c) { return order(c) == 0; })) return;
  // A stable insertion sort: it needs no buffer, and the list is nearly in order already
  // (a few early components among many ordinary ones).
  const auto before = [&](const Component* a, const Component* b) { return order(a) < order(b); };
  for (auto it = list.begin(); it != list.end(); ++it) {
    std::rotate(std::upper_bound(list.begin(), it, *it, before), it, it + 1);
  }
}

void PlayerLoop::QueueStart(Component& component) {
  if (component.queuedForStart) return;
  component.queuedForStart = true;
  pendingStart.push_back(&component);
}

void PlayerLoop::Forget(Component& component) {
  if (!toWake.empty()) std::replace(toWake.begin(), toWake.end(), &component, static_cast<Component*>(nullptr));
  for (std::size_t depth = 0; depth < wakeDepth; ++depth) {
    std::replace(waking[depth].begin(), waking[depth].end(), &component, static_cast<Component*>(nullptr));
  }
  if (component.loopIndex >= 0) {
    updateList[static_cast<std::size_t>(component.loopIndex)] = nullptr;
    component.loopIndex = -1;
    ++holes;
  }
  for (int kind = 0; kind < CallKinds; ++kind) {
    if (component.callIndex[kind] < 0) continue;
    calls[kind].Items[static_cast<std::size_t>(component.callIndex[kind])] = nullptr;
    component.callIndex[kind] = -1;
    ++calls[kind].Holes;
  }
  if (component.queuedForStart) {
    // Nulled rather than erased: a pass may be walking these lists.
    std::replace(pendingStart.begin(), pendingStart.end(), &component, static_cast<Component*>(nullptr));
    std::replace(starting.begin(), starting.end(), &component, static_cast<Component*>(nullptr));
    component.queuedForStart = false;
  }
}

void PlayerLoop::RunStarts() {
  if (pendingStart.empty()) return;
  // Components enabled by a Start wait in the fresh pendingStart for the next pass.
  starting.swap(pendingStart);
  SortByWakeOrder(starting);
  for (std::size_t i = 0; i < starting.size(); ++i) {
    Component* component = starting[i];
    if (component == nullptr) continue;
    component->queuedForStart = false;
    if (component->started || !component->on || component->destroyed) continue;
    component->started = true;
    component->loopIndex = static_cast<int>(updateList.size());
    updateList.push_back(component);
    for (int kind = 0; kind < CallKinds; ++kind) {
      component->callIndex[kind] = static_cast<int>(calls[kind].Items.size());
      calls[kind].Items.push_back(component);
    }
    component->Call(&Component::Start, "Start");
  }
  starting.clear();
}

void PlayerLoop::Walk(CallKind kind) {
  static constexpr void (Component::*Calls[CallKinds])() = {&Component::FixedUpdate, &Component::Update,
                                                           &Component::LateUpdate};
  static constexpr const char* Names[CallKinds] = {"FixedUpdate", "Update", "LateUpdate"};
  static constexpr std::uint8_t Idle[CallKinds] = {Component::IdleFixedUpdate, Component::IdleUpdate,
                                                   Component::IdleLateUpdate};
  // Nothing joins a list during a walk and nothing is freed: joining waits for the start pass
  // and freeing for the end of the frame, so the size and the entries stay put; one that turns
  // out idle is only nulled.
  CallList& list = calls[kind];
  const std::size_t count = list.Items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list.Items[i];
    if (component == nullptr || !component->on || component->destroyed) continue;
    component->Call(Calls[kind], Names[kind]);
    if ((component->idleCalls & Idle[kind]) != 0 && component->callIndex[kind] >= 0) {
      list.Items[i] = nullptr;
      component->callIndex[kind] = -1;
      ++list.Holes;
    }
  }
}

void PlayerLoop::Compact() {
  for (int kind = 0; kind < CallKinds; ++kind) {
    CallList& list = calls[kind];
    if (list.Holes == 0) continue;
    std::erase(list.Items, nullptr);
    for (std::size_t i = 0; i < list.Items.size(); ++i) list.Items[i]->callIndex[kind] = static_cast<int>(i);
    list.Holes = 0;
  }
  if (holes == 0) return;
  std::erase(updateList, nullptr);
  for (std::size_t i = 0; i < updateList.size(); ++i) updateList[i]->loopIndex = static_cast<int>(i);
  holes = 0;
}

void PlayerLoop::Destroy(Object& object, float delaySeconds) {
  if (std::isfinite(delaySeconds) && delaySeconds > 0) {
    delayed.push_back({object.GetId(), app.GetTime().TimeSinceStart() + delaySeconds});
    return;
  }
  MarkDestroyed(object);
}

void PlayerLoop::MarkDestroyed(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    if (gameObject->destroyed) return;
    gameObject->MarkDestroyed();
    // Its graphics stop drawing and catching the pointer now, although they are freed later.
    if (gameObject->HoldsUiElement()) MarkUiDestroyed();
    destroyQueue.push_back(gameObject->GetId());
    return;
  }
  if (auto* component = dynamic_cast<Component*>(&object)) {
    if (!component->lifeCycle) {
      app.GetLogger().LogError(
          "Cannot destroy the Transform of \"" + component->GetName() + "\"; destroy its GameObject instead",
          component);
      return;
    }
    if (component->destroyed) return;
    component->destroyed = true;
    if (component->GetGameObject().IsUiElement()) MarkUiDestroyed();
    destroyQueue.push_back(component->GetId());
    return;
  }
  app.GetLogger().LogError("Cannot destroy a " + std::string(object.TypeName()) +
                           ": only game objects and components are destroyed");
}

void PlayerLoop::MarkUiDestroyed() {
  SceneChanges& changes = app.Changes();
  changes.MarkUiStructure();
  changes.MarkRaycastTargets();
}

void PlayerLoop::FlushDestruction() {
  if (inFrame) {
    app.GetLogger().LogError("FlushDestruction cannot run during a frame; destruction happens at its end");
    return;
  }
  DestroyPending();
}

void PlayerLoop::DestroyPending() {
  if (!delayed.empty()) {
    const double now = app.GetTime().TimeSinceStart();
    for (DelayedDestroy& entry : delayed) {
      Object* target = app.Objects().Get(entry.Target);
      if (target != nullptr && now + DueTolerance >= entry.Due) MarkDestroyed(*target);
      if (target == nullptr || now + DueTolerance >= entry.Due) entry.Target = {};
    }
    std::erase_if(delayed, [](const DelayedDestroy& entry) { return entry.Target.IsNull(); });
  }
  // OnDestroy may destroy more; those go in the same flush.
  while (!destroyQueue.empty()) {
    destroying.swap(destroyQueue);
    for (const ObjectId id : destroying) {
      if (Object* target = app.Objects().Get(id)) DestroyNow(*target);
    }
    destroying.clear();
  }
  Compact();
  RunAfterDestruction();
}

void PlayerLoop::AfterDestruction(std::function<void()> action) { afterDestruction.push_back(std::move(action)); }

void PlayerLoop::RunAfterDestruction() {
  // An action may destroy more (queued for the next flush) or ask for further actions.
  while (!afterDestruction.empty()) {
    std::vector<std::function<void()>> actions;
    actions.swap(afterDestruction);
    for (auto& action : actions) action();
  }
}

void PlayerLoop::DestroyNow(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    gameObject->CallOnDisable();
    gameObject->CallOnDestroy();
    std::unique_ptr<GameObject> owned = gameObject->Detach();
    return;
  }
  auto& component = static_cast<Component&>(object);
  if (component.on) {
    component.on = false;
    component.Call(&Component::OnDisable, "OnDisable");
  }
  if (component.awoken) {
    component.awoken = false;
    component.Call(&Component::OnDestroy, "OnDestroy");
  }
  component.gameObject->EraseComponent(component);
}

}  // namespace Engine
