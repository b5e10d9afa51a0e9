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
void BeginConditionWait(Routine::Handle waiting, bool (*check)(void*), void* subject, void (*release)(void*),
                        bool resumeWhen);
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

// The predicate lives on the heap, not in the awaiter, so an awaiter destroyed twice has
// nothing to destroy twice. g++ 12 does that to temporaries of a co_await expression when the
// routine is stopped while suspended there, lambdas included: a predicate lambda whose
// captures own something (a shared_ptr) must be named before it is awaited:
//   auto wait = WaitUntil([token] { return token->Ready(); });
//   co_await wait; While the routine waits the runner owns the predicate (and frees it
// if the routine is stopped); a wait that ends frees it in await_resume.
template <class Predicate, bool ResumeWhen>
class ConditionWait {
 public:
  static constexpr bool IsRoutineWait = true;
  explicit ConditionWait(Predicate value) : predicate(new Predicate(std::move(value))) {}
  bool await_ready() {
    if (static_cast<bool>((*predicate)()) != ResumeWhen) return false;
    Free(std::exchange(predicate, nullptr));
    return true;
  }
  void await_suspend(Routine::Handle waiting) {
    BeginConditionWait(waiting, &Evaluate, predicate, &Free, ResumeWhen);
  }
  void await_resume() noexcept {
    // Null when await_ready already freed it.
    Free(std::exchange(predicate, nullptr));
  }

 private:
  static bool Evaluate(void* subject) { return static_cast<bool>((*static_cast<Predicate*>(subject))()); }
  static void Free(void* subject) { delete static_cast<Predicate*>(subject); }
  Predicate* predicate;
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
