#pragma once
// Runs the routines and timers of one application. The frame loop calls TickFixed after each
// fixed step, Tick after Update and TickEndOfFrame last (Waits.h lists what resumes where);
// the runner reads the application's Time and never allocates while routines wait and
// timers are pending.
//
// Within Tick, due timers fire first, then due routines resume, each in the order of their
// slots.
//
// Every routine and timer has an owner, an engine object, or none for ones that live as long
// as the application. Once the owner is destroyed its routines are dropped at the next tick
// without running again (their locals are destroyed) and its timers never fire. With an owner-active
// predicate set (the scene code sets it), a routine whose owner is inactive is stopped, and
// none can be started on it, as a game engine does when an object is deactivated; timers keep
// their schedule.
//
// An exception that leaves a routine stops that routine alone and is logged as an Exception
// with the owner as context; the same goes for timer callbacks (a repeating timer keeps
// repeating).
//
// Stopping the routine that is running (or that awaits the running one) lets it go on to its
// next wait, where it ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "Engine/Object/ObjectTable.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Routines/Waits.h"

namespace Engine {

class Logger;
class Object;
class Time;

struct RoutineHandle {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0: no routine
  bool IsNull() const { return Generation == 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

struct TimerHandle {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0: no timer
  bool IsNull() const { return Generation == 0; }
  friend bool operator==(const TimerHandle&, const TimerHandle&) = default;
};

// Which clock a timer counts: scaled time stops with TimeScale 0, real time does not.
enum class TimerClock { Scaled, Realtime };

class RoutineRunner {
 public:
  RoutineRunner(const Time& time, Logger& logger, const ObjectTable& objects);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the routine's first part at once, up to its first wait. The handle stays valid while
  // the routine runs; it is null when the routine was empty or its owner inactive.
  RoutineHandle Start(const Object* owner, Routine routine);
  // False when the routine had already ended.
  bool Stop(RoutineHandle handle);
  // Stops every routine of the owner; returns how many.
  int StopAll(const Object& owner);
  bool IsRunning(RoutineHandle handle) const;
  int RunningCount() const { return runningCount; }

  // Calls fn once, delaySeconds from now (no earlier than the next frame's Tick).
  TimerHandle Invoke(const Object* owner, float delaySeconds, std::function<void()> fn,
                     TimerClock clock = TimerClock::Scaled);
  // Calls fn after delaySeconds, then every intervalSeconds, scheduled from the due times so
  // the calls do not drift; a frame that passes several due times makes all those calls.
  // An interval under a microsecond calls fn once every frame.
  TimerHandle InvokeRepeating(const Object* owner, float delaySeconds, float intervalSeconds,
                              std::function<void()> fn, TimerClock clock = TimerClock::Scaled);
  bool CancelInvoke(TimerHandle handle);
  int CancelInvoke(const Object& owner);
  bool IsInvoking(TimerHandle handle) const;
  bool IsInvoking(const Object& owner) const;

  void SetOwnerActivePredicate(std::function<bool(const Object&)> predicate);

  void TickFixed();
  void Tick();
  void TickEndOfFrame();

 private:
  friend void detail::BeginWait(Routine::Handle waiting, detail::WaitKind kind, double seconds);

  enum class Phase { Fixed, Update, EndOfFrame };

  struct Entry {
    Routine::Handle Root;  // empty when the slot is free
    ObjectId Owner;
    std::uint32_t Generation = 0;
    bool HasOwner = false;
    bool Executing = false;
    bool StopRequested = false;
  };

  struct Timer {
    std::function<void()> Callback;
    ObjectId Owner;
    double Due = 0;
    float Interval = 0;
    std::int64_t Mark = 0;  // frame it was scheduled or last fired in
    std::uint32_t Generation = 0;
    TimerClock Clock = TimerClock::Scaled;
    bool HasOwner = false;
    bool Repeating = false;
    bool Active = false;
  };

  detail::WaitState MakeWait(detail::WaitKind kind, double seconds) const;
  void RunPhase(Phase phase);
  bool IsDue(std::size_t index, Phase phase);
  void Resume(std::size_t index, std::coroutine_handle<> target);
  void AfterResume(std::size_t index);
  void Release(std::size_t index);
  bool OwnerAlive(ObjectId owner, bool hasOwner) const;
  bool OwnerActive(ObjectId owner, bool hasOwner) const;
  const Object* OwnerOf(ObjectId owner, bool hasOwner) const;
  void LogException(std::exception_ptr exception, const Object* context);

  TimerHandle Schedule(const Object* owner, float delaySeconds, float intervalSeconds, bool repeating,
                       std::function<void()> fn, TimerClock clock);
  void RunTimers();
  void ReleaseTimer(std::size_t index);
  double Now(TimerClock clock) const;

  const Time& time;
  Logger& logger;
  const ObjectTable& objects;
  std::function<bool(const Object&)> ownerActive;

  std::vector<Entry> entries;
  std::vector<std::uint32_t> freeEntries;
  int runningCount = 0;
  std::int64_t fixedTicks = 0;
  std::int64_t endOfFrameTicks = 0;

  std::vector<Timer> timers;
  std::vector<std::uint32_t> freeTimers;
};

}  // namespace Engine
