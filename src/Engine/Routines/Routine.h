#pragma once
// A routine is game logic that runs over several frames, written as a C++20 coroutine:
//
//   Engine::Routine Blink(Lamp& lamp) {
//     for (int i = 0; i < 3; ++i) {
//       lamp.Toggle();
//       co_await Engine::WaitForSeconds(0.5f);
//     }
//   }
//   app.Routines().Start(&lamp, Blink(lamp));
//
// A Routine does nothing until it is started by a RoutineRunner or awaited by another routine
// (then it runs to completion before the awaiting one goes on; an exception it lets out is
// rethrown at the co_await). The waits it may await are in Waits.h.
//
// Parameters are copied into the routine, so pass values or references that outlive it. A
// coroutine lambda must not capture: its captures die with the lambda object, usually long
// before the routine ends.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace Engine {

class RoutineRunner;

namespace detail {

enum class WaitKind : std::uint8_t {
  None,  // not suspended on one of our waits: treated as one frame
  NextFrame,
  Seconds,
  SecondsRealtime,
  FixedUpdate,
  EndOfFrame,
  Condition,
};

// What the innermost routine of a chain is waiting for; kept in the root routine's promise,
// whose address is stable while it runs, so waiting never allocates.
struct WaitState {
  WaitKind Kind = WaitKind::None;
  // Frame, fixed-step or end-of-frame count at the moment the wait began: nothing resumes in
  // the same pass that suspended it.
  std::int64_t Mark = 0;
  double Until = 0;  // Seconds / SecondsRealtime: the clock reading to reach
  bool (*Check)(void*) = nullptr;  // Condition: evaluates the awaiter's predicate
  void* Subject = nullptr;
  // Condition: frees Subject when the routine is destroyed while it waits (a resumed wait
  // frees it itself).
  void (*ReleaseSubject)(void*) = nullptr;
  bool ResumeWhen = true;  // Condition: resume when Check returns this
};

// The waits of Waits.h mark themselves; awaiting anything else in a routine does not compile,
// since the runner would not know when to resume it.
template <class Awaitable>
concept RoutineWait = std::remove_cvref_t<Awaitable>::IsRoutineWait;

}  // namespace detail

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRunner* Runner = nullptr;
    promise_type* Root = this;
    // The routine awaiting this one; empty for the routine the runner started.
    std::coroutine_handle<> Continuation;
    // Root only: the innermost routine of the chain and what it waits for.
    Handle Leaf;
    detail::WaitState Wait;
    std::exception_ptr Exception;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { Exception = std::current_exception(); }

    template <detail::RoutineWait Awaitable>
    Awaitable&& await_transform(Awaitable&& wait) const noexcept {
      return std::forward<Awaitable>(wait);
    }
    Routine&& await_transform(Routine&& nested) const noexcept { return std::move(nested); }
  };

  // Runs the awaited routine at once, inside the awaiting one, until it finishes.
  struct NestedAwaiter {
    Handle Child;
    bool await_ready() const noexcept { return !Child || Child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) const noexcept;
    void await_resume() const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = std::exchange(other.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }

  NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{handle}; }

 private:
  friend class RoutineRunner;
  explicit Routine(Handle value) : handle(value) {}
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  Handle Release() { return std::exchange(handle, {}); }

  Handle handle;
};

}  // namespace Engine
