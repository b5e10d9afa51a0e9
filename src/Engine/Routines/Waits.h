#pragma once
// What a routine may co_await, and when in the frame it goes on again. A frame runs:
// fixed steps (RoutineRunner::TickFixed after each), Update, RoutineRunner::Tick,
// LateUpdate, RoutineRunner::TickEndOfFrame.
//
// | wait                          | resumes in                                               |
// |-------------------------------|----------------------------------------------------------|
// | NextFrame                     | Tick of the next frame                                   |
// | WaitForSeconds(s)             | Tick of the first later frame at which s scaled seconds  |
// |                               | have passed since the wait began (paused by TimeScale 0) |
// | WaitForSecondsRealtime(s)     | the same with real time (runs on while paused)           |
// | WaitForFixedUpdate            | TickFixed of the next fixed step (of the current one     |
// |                               | when awaited inside FixedUpdate)                         |
// | WaitForEndOfFrame             | TickEndOfFrame of this frame (the next one when awaited  |
// |                               | at the end of a frame)                                   |
// | WaitUntil(p) / WaitWhile(p)   | at once when p already holds / fails; else the Tick of   |
// |                               | the first later frame at which it does (checked once a   |
// |                               | frame, in Tick)                                          |
// | another Routine               | when that routine finishes, right away                   |
//
// "Later frame" means a wait never ends in the pass that began it: WaitForSeconds(0) lasts
// one frame. Seconds count from the clock reading when the wait began (the current frame's
// time included), less a microsecond so float frame times that sum to s are not a frame late;
// NaN seconds count as 0.
// The waits are small values; a const one may be shared and awaited again and again.

#include <type_traits>
#include <utility>

#include "Engine/Routines/Routine.h"

namespace Engine {

namespace detail {
void BeginWait(Routine::Handle waiting, WaitKind kind, double seconds = 0);
void BeginConditionWait(Routine::Handle waiting, bool (*check)(void*), void* subject, bool resumeWhen);
}  // namespace detail

struct NextFrame {
  static constexpr bool IsRoutineWait = true;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  constexpr explicit WaitForSeconds(float value) : Seconds(value) {}
  float Seconds;
  static constexpr bool IsRoutineWait = true;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  constexpr explicit WaitForSecondsRealtime(float value) : Seconds(value) {}
  float Seconds;
  static constexpr bool IsRoutineWait = true;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
  static constexpr bool IsRoutineWait = true;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  static constexpr bool IsRoutineWait = true;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const;
  void await_resume() const noexcept {}
};

namespace detail {

// The predicate lives in the awaiter, which the coroutine frame keeps while it waits.
template <class Predicate, bool ResumeWhen>
class ConditionWait {
 public:
  static constexpr bool IsRoutineWait = true;
  explicit ConditionWait(Predicate value) : predicate(std::move(value)) {}
  bool await_ready() { return static_cast<bool>(predicate()) == ResumeWhen; }
  void await_suspend(Routine::Handle waiting) { BeginConditionWait(waiting, &Evaluate, this, ResumeWhen); }
  void await_resume() const noexcept {}

 private:
  static bool Evaluate(void* self) { return static_cast<bool>(static_cast<ConditionWait*>(self)->predicate()); }
  Predicate predicate;
};

}  // namespace detail

template <class Predicate>
auto WaitUntil(Predicate predicate) {
  return detail::ConditionWait<std::decay_t<Predicate>, true>(std::move(predicate));
}

template <class Predicate>
auto WaitWhile(Predicate predicate) {
  return detail::ConditionWait<std::decay_t<Predicate>, false>(std::move(predicate));
}

}  // namespace Engine
