#pragma once
// Runs the tweens of one application. The frame loop calls Update() once per frame after the
// components' Update; it reads the application's clock.
//
// Tweens live in fixed blocks of slots that are reused, and the list of running tweens keeps
// its capacity, so a frame of running tweens allocates nothing. Creating a tween may allocate
// (its callables, a new block when all slots are taken).
//
// Values are read and written through a getter and a setter; the start value is read when
// the tween starts (after its delay), unless FromTo or From fixed it.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Object/ObjectTable.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

class Time;

namespace TweenInternal {
struct Node;
struct ShakeTrack;
}

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, int> ||
                     std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> ||
                     std::same_as<T, glm::quat> || std::same_as<T, Color>;

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;

struct ShakeSettings {
  // Largest offset per axis (a uniform shake: the same on every axis).
  glm::vec3 Strength{1, 1, 1};
  // Turns per second.
  float Vibrato = 10;
  // Degrees (0..180) by which each turn may stray from straight back; 0 shakes on one line.
  float Randomness = 90;
  // The turns shrink to nothing toward the end.
  bool FadeOut = true;
};

struct PunchSettings {
  // Swings per second.
  float Vibrato = 10;
  // 0..1: how far the value swings back past its rest value after the punch.
  float Elasticity = 1;
};

class TweenManager {
 public:
  // objects resolves links (SetLink); without it links never fire. seed makes the shakes of
  // a run reproducible.
  explicit TweenManager(const Time& time, const ObjectTable* objects = nullptr, std::uint32_t seed = 0);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Tweens the value read by get and written by set to end over duration seconds. The value
  // type is the getter's: float, double, int, 2/3/4-vectors, quaternions or Color.
  template <class Get, class Set, class T = std::remove_cvref_t<std::invoke_result_t<Get&>>>
    requires TweenValue<T> && std::invocable<Set&, T>
  Tween To(Get get, Set set, std::type_identity_t<T> end, float duration) {
    return CreateValue<T>(TweenGetter<T>(std::move(get)), TweenSetter<T>(std::move(set)), nullptr, end, duration);
  }
  // The same with a fixed start value, applied when the tween starts.
  template <class Get, class Set, class T = std::remove_cvref_t<std::invoke_result_t<Get&>>>
    requires TweenValue<T> && std::invocable<Set&, T>
  Tween FromTo(Get get, Set set, std::type_identity_t<T> from, std::type_identity_t<T> to, float duration) {
    return CreateValue<T>(TweenGetter<T>(std::move(get)), TweenSetter<T>(std::move(set)), &from, to, duration);
  }

  // Shakes a vector around the value it has when the shake starts and returns it there.
  Tween Shake(TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, float duration, const ShakeSettings& settings);
  // Pushes a vector by punch and springs it back to where it was.
  Tween Punch(TweenGetter<glm::vec3> get, TweenSetter<glm::vec3> set, glm::vec3 punch, float duration,
              const PunchSettings& settings = {});

  Sequence CreateSequence();
  // Calls callback once delay seconds have passed (a tween: kill it to cancel).
  Tween DelayedCall(float delay, std::function<void()> callback);

  // Advances every playing tween by the application's frame time.
  void Update();
  // The same with explicit frame times (scaled, unscaled).
  void Update(float deltaTime, float unscaledDeltaTime);

  // By target; each returns how many tweens it matched. Nested tweens are not matched.
  int Kill(TweenTarget target, bool complete = false);
  int Complete(TweenTarget target);
  int Pause(TweenTarget target);
  int Play(TweenTarget target);
  bool IsTweening(TweenTarget target) const;
  int KillAll(bool complete = false);

  // Tweens not yet killed, nested ones excluded.
  int ActiveCount() const;
  // Slots made so far (each block holds a fixed number).
  std::size_t Capacity() const;
  // Makes slots for at least count tweens now, so creating them later allocates no blocks.
  void Reserve(std::size_t count);

  Ease DefaultEase() const { return defaultEase; }
  void SetDefaultEase(Ease ease) { defaultEase = ease; }
  void SetSeed(std::uint32_t seed) { randomState = seed; }

 private:
  // Runs action(index) on every live top-level tween of target; returns how many.
  template <class Action>
  int ForEachRootOf(TweenTarget target, Action action);
  friend class Tween;
  friend class Sequence;
  using Node = TweenInternal::Node;

  template <class T>
  Tween CreateValue(TweenGetter<T> get, TweenSetter<T> set, const T* from, const T& to, float duration);

  std::uint32_t Allocate();
  Node& At(std::uint32_t index) const;
  Node* Resolve(const Tween& handle) const;
  Node* ResolveRoot(const Tween& handle) const;
  Tween HandleOf(std::uint32_t index) const;
  void MakeRoot(std::uint32_t index);
  std::uint32_t NextRandom();

  bool Advance(std::uint32_t index, double seconds);
  bool Render(std::uint32_t index, double loopTime, bool runCallbacks);
  bool Finish(std::uint32_t index);
  bool SetPosition(std::uint32_t index, double position);
  bool AdvanceChildren(std::uint32_t index, double timeline);
  bool PositionChildren(std::uint32_t index, double timeline);
  void Capture(Node& node);
  bool Call(Node& node, std::function<void()>& callback);
  bool Still(const Node& node, std::uint32_t generation, std::uint32_t stamp) const;
  void Touch(std::uint32_t index);
  bool LinkAlive(const Node& node) const;

  void CompleteNode(std::uint32_t index);
  void KillNode(std::uint32_t index, bool runOnKill);
  void Restart(std::uint32_t index, bool includeDelay, bool play);
  void Goto(std::uint32_t index, double seconds, bool play);
  void Free(std::uint32_t index);
  void Sweep();

  bool InsertChild(std::uint32_t sequence, double at, std::uint32_t child, bool prepend);
  std::uint32_t CreateCallbackNode(std::function<void()> callback);
  // Shakes and punches share their node set-up; minimumPoints is 2 for a shake, 1 for a punch.
  Tween StartShakeTrack(TweenInternal::ShakeTrack shake, float duration, float vibrato, int minimumPoints);

  const Time* time;
  const ObjectTable* objects;
  struct Block;
  std::vector<std::unique_ptr<Block>> blocks;
  std::vector<std::uint32_t> freeSlots;
  // Root tweens in creation order; killed ones are swept out after the update.
  std::vector<std::uint32_t> roots;
  int rootCount = 0;
  bool updating = false;
  bool sweepNeeded = false;
  int callbackDepth = 0;
  Ease defaultEase = Ease::OutQuad;
  std::uint32_t randomState;
};

}  // namespace Engine
