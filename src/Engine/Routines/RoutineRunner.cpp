/*
 * Keeps routines and timers in two slot tables whose freed slots are reused, with a generation
 * number telling old handles from new ones. Each tick walks a table, drops entries whose owner is
 * gone, and resumes or calls what is due. Game code runs in the middle of these walks and may
 * start, stop or cancel anything, so the code finds slots again by index after each such call and
 * frees a slot before destroying what it held. A routine that is executing is only marked for
 * stopping, and is released once control comes back.
 */
#include "Engine/Routines/RoutineRunner.h"

#include <cmath>
#include <exception>
#include <utility>

#include "Engine/Log/Logger.h"
#include "Engine/Object/Object.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

// Frame times are floats summed in double: s seconds of frames can read a hair under s.
constexpr double Tolerance = 1e-6;

// Skips 0 on wrap-around, because generation 0 marks a null handle: 4294967295 is followed by 1.
std::uint32_t NextGeneration(std::uint32_t generation) { return generation + 1 == 0 ? 1 : generation + 1; }

// A NaN wait would never end (nor ever be due); it counts as no wait at all.
double Seconds(double value) { return std::isnan(value) ? 0 : value; }

}  // namespace

RoutineRunner::RoutineRunner(const Time& clock, Logger& log, const ObjectTable& table)
    : time(clock), logger(log), objects(table) {}

RoutineRunner::~RoutineRunner() {
  // By index and re-reading the size: a routine's locals may start or stop others as they go.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Root) Release(i);
  }
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].Active) ReleaseTimer(i);
  }
}

RoutineHandle RoutineRunner::Start(const Object* owner, Routine routine) {
  if (!routine.Valid()) return {};
  const ObjectId ownerId = owner != nullptr ? owner->GetId() : ObjectId{};
  const bool hasOwner = owner != nullptr;
  // A refused routine has not run any of its body; its frame is destroyed with the parameter on
  // return.
  if (!OwnerActive(ownerId, hasOwner)) {
    logger.Write(LogType::Warning, {}, "Routine not started: its owner is inactive.", owner);
    return {};
  }

  std::uint32_t index;
  if (!freeEntries.empty()) {
    index = freeEntries.back();
    freeEntries.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries.size());
    entries.emplace_back();
  }
  Entry& entry = entries[index];
  entry.Root = routine.Release();
  entry.Owner = ownerId;
  entry.HasOwner = hasOwner;
  // A new generation makes handles to the slot's previous routine fail in IsRunning.
  entry.Generation = NextGeneration(entry.Generation);
  entry.Executing = false;
  entry.StopRequested = false;
  entry.Root.promise().Runner = this;
  ++runningCount;

  // Built before resuming, since the routine may start others and grow entries, leaving the entry
  // reference dangling. The routine may also have ended by the time the handle is returned;
  // IsRunning is then false.
  const RoutineHandle handle{index, entry.Generation};
  Resume(index, entry.Root);
  return handle;
}

bool RoutineRunner::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return false;
  Entry& entry = entries[handle.Index];
  if (entry.Executing) {
    // Its frame is on the stack: it ends at its next wait instead.
    entry.StopRequested = true;
    return true;
  }
  Release(handle.Index);
  return true;
}

int RoutineRunner::StopAll(const Object& owner) {
  const ObjectId id = owner.GetId();
  int stopped = 0;
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    // A routine already marked to stop fails the IsRunning test inside Stop, so a second call does
    // not count it again.
    if (entry.Root && entry.HasOwner && entry.Owner == id && Stop({i, entry.Generation})) ++stopped;
  }
  return stopped;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  if (handle.IsNull() || handle.Index >= entries.size()) return false;
  const Entry& entry = entries[handle.Index];
  return entry.Root && entry.Generation == handle.Generation && !entry.StopRequested;
}

void RoutineRunner::SetOwnerActivePredicate(std::function<bool(const Object&)> predicate) {
  ownerActive = std::move(predicate);
}

void RoutineRunner::TickFixed() {
  // Counted before the pass, so older waits become due and ones begun during it do not. With the
  // count going from 4 to 5, a wait marked 4 resumes; if it waits again it is marked 5 and needs
  // the next step.
  ++fixedTicks;
  RunPhase(Phase::Fixed);
}

void RoutineRunner::Tick() {
  RunTimers();
  RunPhase(Phase::Update);
}

void RoutineRunner::TickEndOfFrame() {
  ++endOfFrameTicks;
  RunPhase(Phase::EndOfFrame);
}

// Stamps the wait with the counter that its own phase compares against. A half-second wait begun
// at clock 2.0 gets Until 2.5.
detail::WaitState RoutineRunner::MakeWait(detail::WaitKind kind, double seconds) const {
  detail::WaitState wait;
  wait.Kind = kind;
  switch (kind) {
    case detail::WaitKind::FixedUpdate: wait.Mark = fixedTicks; break;
    case detail::WaitKind::EndOfFrame: wait.Mark = endOfFrameTicks; break;
    default: wait.Mark = time.FrameCount(); break;
  }
  if (kind == detail::WaitKind::Seconds) wait.Until = time.TimeSinceStart() + Seconds(seconds);
  if (kind == detail::WaitKind::SecondsRealtime) wait.Until = time.RealtimeSinceStartup() + Seconds(seconds);
  return wait;
}

void RoutineRunner::RunPhase(Phase phase) {
  // Routines started during this pass are past the end and wait for a later one.
  const std::size_t end = entries.size();
  for (std::size_t i = 0; i < end; ++i) {
    {
      const Entry& entry = entries[i];
      // An executing coroutine is not suspended, and resuming it again would be undefined
      // behaviour.
      if (!entry.Root || entry.Executing) continue;
      // Checked in each phase and before the due test, so a long wait does not delay the cleanup.
      if (!OwnerAlive(entry.Owner, entry.HasOwner) || !OwnerActive(entry.Owner, entry.HasOwner)) {
        Release(i);
        continue;
      }
    }
    if (!IsDue(i, phase)) continue;
    Routine::promise_type& root = entries[i].Root.promise();
    // Control must re-enter the innermost routine, the one actually suspended on the wait; when it
    // finishes, its final awaiter passes control to its parent. Without a leaf the root itself is
    // resumed.
    Resume(i, root.Leaf ? std::coroutine_handle<>(root.Leaf) : std::coroutine_handle<>(entries[i].Root));
  }
}

// Tells whether the routine's wait ends in this phase. The strict comparison with Mark keeps a
// wait from ending in the frame or pass that began it, even with zero seconds. Tolerance absorbs
// rounding: a clock at 2.4999995 satisfies an Until of 2.5.
bool RoutineRunner::IsDue(std::size_t index, Phase phase) {
  const detail::WaitState& wait = entries[index].Root.promise().Wait;
  const std::int64_t frame = time.FrameCount();
  switch (wait.Kind) {
    case detail::WaitKind::FixedUpdate: return phase == Phase::Fixed && fixedTicks > wait.Mark;
    case detail::WaitKind::EndOfFrame: return phase == Phase::EndOfFrame && endOfFrameTicks > wait.Mark;
    case detail::WaitKind::None:
    case detail::WaitKind::NextFrame: return phase == Phase::Update && frame > wait.Mark;
    case detail::WaitKind::Seconds:
      return phase == Phase::Update && frame > wait.Mark && time.TimeSinceStart() + Tolerance >= wait.Until;
    case detail::WaitKind::SecondsRealtime:
      return phase == Phase::Update && frame > wait.Mark && time.RealtimeSinceStartup() + Tolerance >= wait.Until;
    case detail::WaitKind::Condition: break;
  }
  if (phase != Phase::Update || frame <= wait.Mark) return false;

  // The predicate is game code: it may throw, or stop this very routine, whose frame holds it.
  entries[index].Executing = true;
  bool due = false;
  std::exception_ptr failure;
  try {
    // The wait lives in the coroutine frame, not in entries, so this reference survives table
    // growth. Executing keeps a Stop from the predicate from destroying that frame mid-call.
    due = wait.Check(wait.Subject) == wait.ResumeWhen;
  } catch (...) {
    failure = std::current_exception();
  }
  // Looked up only now, because the predicate may have started routines and moved the table.
  Entry& entry = entries[index];
  entry.Executing = false;
  if (failure) {
    // Copied out because Release frees the slot, and destructors it runs may reuse it or grow the
    // table.
    const ObjectId owner = entry.Owner;
    const bool hasOwner = entry.HasOwner;
    Release(index);
    LogException(failure, OwnerOf(owner, hasOwner));
    return false;
  }
  if (entry.StopRequested) {
    Release(index);
    return false;
  }
  return due;
}

void RoutineRunner::Resume(std::size_t index, std::coroutine_handle<> target) {
  Entry& entry = entries[index];
  entry.Executing = true;
  // Cleared before resuming: a resumed condition wait frees its own predicate, so Release must not
  // find it here and free it twice. The routine's next wait fills the state in again.
  entry.Root.promise().Wait = {};
  target.resume();
  AfterResume(index);
}

// Settles a routine that has just suspended or finished. One that ended or was asked to stop is
// released; otherwise it stays in its slot until a later phase finds it due.
void RoutineRunner::AfterResume(std::size_t index) {
  // Re-read: the routine may have started others and grown the table.
  Entry& entry = entries[index];
  entry.Executing = false;
  const Routine::promise_type& root = entry.Root.promise();
  if (entry.Root.done() && root.Exception) {
    // The exception pointer is held in the frame that Release destroys, so it is copied first.
    const std::exception_ptr failure = root.Exception;
    const ObjectId owner = entry.Owner;
    const bool hasOwner = entry.HasOwner;
    Release(index);
    LogException(failure, OwnerOf(owner, hasOwner));
    return;
  }
  if (entry.Root.done() || entry.StopRequested) Release(index);
}

void RoutineRunner::Release(std::size_t index) {
  Entry& entry = entries[index];
  // Emptying Root first makes the handle read as ended for any code called back during the
  // cleanup.
  const Routine::Handle root = std::exchange(entry.Root, {});
  entry.Executing = false;
  entry.StopRequested = false;
  freeEntries.push_back(static_cast<std::uint32_t>(index));
  --runningCount;
  // A routine stopped while waiting on a condition still owns the condition's predicate.
  detail::WaitState& wait = root.promise().Wait;
  if (wait.Kind == detail::WaitKind::Condition && wait.ReleaseSubject != nullptr) {
    wait.ReleaseSubject(std::exchange(wait.Subject, nullptr));
    wait.ReleaseSubject = nullptr;
  }
  // Last: destroying the frame runs its locals' destructors, which may call back in here.
  root.destroy();
}

bool RoutineRunner::OwnerAlive(ObjectId owner, bool hasOwner) const {
  return !hasOwner || objects.Get(owner) != nullptr;
}

// Without a predicate even a destroyed owner passes here, which is why RunPhase tests OwnerAlive
// as well.
bool RoutineRunner::OwnerActive(ObjectId owner, bool hasOwner) const {
  if (!hasOwner || !ownerActive) return true;
  const Object* object = objects.Get(owner);
  return object != nullptr && ownerActive(*object);
}

// Looked up at logging time, so an owner destroyed meanwhile gives a null context instead of a
// dangling pointer.
const Object* RoutineRunner::OwnerOf(ObjectId owner, bool hasOwner) const {
  return hasOwner ? objects.Get(owner) : nullptr;
}

void RoutineRunner::LogException(std::exception_ptr exception, const Object* context) {
  // Rethrowing is how the stored exception's type is recovered, so that its message can be read.
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& failure) {
    logger.Write(LogType::Exception, {}, failure.what(), context);
  } catch (...) {
    logger.Write(LogType::Exception, {}, "Unknown exception", context);
  }
}

TimerHandle RoutineRunner::Invoke(const Object* owner, float delaySeconds, std::function<void()> fn,
                                  TimerClock clock) {
  return Schedule(owner, delaySeconds, 0, false, std::move(fn), clock);
}

TimerHandle RoutineRunner::InvokeRepeating(const Object* owner, float delaySeconds, float intervalSeconds,
                                           std::function<void()> fn, TimerClock clock) {
  return Schedule(owner, delaySeconds, intervalSeconds, true, std::move(fn), clock);
}

TimerHandle RoutineRunner::Schedule(const Object* owner, float delaySeconds, float intervalSeconds, bool repeating,
                                    std::function<void()> fn, TimerClock clock) {
  // An empty function takes no slot and yields the null handle.
  if (!fn) return {};
  std::uint32_t index;
  if (!freeTimers.empty()) {
    index = freeTimers.back();
    freeTimers.pop_back();
  } else {
    index = static_cast<std::uint32_t>(timers.size());
    timers.emplace_back();
  }
  Timer& timer = timers[index];
  timer.Callback = std::move(fn);
  timer.Owner = owner != nullptr ? owner->GetId() : ObjectId{};
  timer.HasOwner = owner != nullptr;
  timer.Clock = clock;
  timer.Due = Now(clock) + Seconds(delaySeconds);
  // Shorter intervals could not move the due time on (or would take forever to catch up).
  timer.Interval = intervalSeconds >= Tolerance ? intervalSeconds : 0;
  timer.Repeating = repeating;
  // RunTimers needs a later frame than this, so a zero delay cannot fire in the frame that
  // scheduled it.
  timer.Mark = time.FrameCount();
  timer.Generation = NextGeneration(timer.Generation);
  timer.Active = true;
  return {index, timer.Generation};
}

bool RoutineRunner::CancelInvoke(TimerHandle handle) {
  if (!IsInvoking(handle)) return false;
  ReleaseTimer(handle.Index);
  return true;
}

int RoutineRunner::CancelInvoke(const Object& owner) {
  const ObjectId id = owner.GetId();
  int cancelled = 0;
  // Goes by index and re-reads the size, since destroying a callback's captures may schedule or
  // cancel other timers.
  for (std::size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].Active && timers[i].HasOwner && timers[i].Owner == id) {
      ReleaseTimer(i);
      ++cancelled;
    }
  }
  return cancelled;
}

bool RoutineRunner::IsInvoking(TimerHandle handle) const {
  if (handle.IsNull() || handle.Index >= timers.size()) return false;
  const Timer& timer = timers[handle.Index];
  return timer.Active && timer.Generation == handle.Generation;
}

bool RoutineRunner::IsInvoking(const Object& owner) const {
  const ObjectId id = owner.GetId();
  for (const Timer& timer : timers) {
    if (timer.Active && timer.HasOwner && timer.Owner == id) return true;
  }
  return false;
}

double RoutineRunner::Now(TimerClock clock) const {
  return clock == TimerClock::Scaled ? time.TimeSinceStart() : time.RealtimeSinceStartup();
}

// Fires due timers slot by slot. With Due 1.0, interval 0.5 and the clock at 2.1, one pass calls
// for 1.0, 1.5 and 2.0, then leaves Due at 2.5.
void RoutineRunner::RunTimers() {
  const std::int64_t frame = time.FrameCount();
  // Timers appended by callbacks lie past this end; those that reuse a lower slot are held back by
  // their Mark.
  const std::size_t end = timers.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (!timers[i].Active) continue;
    if (!OwnerAlive(timers[i].Owner, timers[i].HasOwner)) {
      ReleaseTimer(i);
      continue;
    }
    // A repeating timer runs once per due time that this frame has passed.
    for (;;) {
      Timer& timer = timers[i];
      if (!timer.Active || frame <= timer.Mark || Now(timer.Clock) + Tolerance < timer.Due) break;
      const std::uint32_t generation = timer.Generation;
      const ObjectId owner = timer.Owner;
      const bool hasOwner = timer.HasOwner;
      const bool repeating = timer.Repeating;
      // Moved out for the call: the callback may schedule timers and grow the table.
      std::function<void()> callback = std::move(timer.Callback);
      if (!repeating) {
        // Released before the call, so inside its own callback a one-shot timer already reads as
        // not invoking and its slot can be taken again.
        ReleaseTimer(i);
      } else if (timer.Interval > 0) {
        // Steps from the due time rather than the current clock, which avoids drift. Mark stays as
        // it is so the loop can catch up within this frame.
        timer.Due += timer.Interval;
      } else {
        // With no interval Due never moves, so only the mark ends the loop after one call per
        // frame.
        timer.Mark = frame;
      }
      try {
        callback();
      } catch (...) {
        LogException(std::current_exception(), OwnerOf(owner, hasOwner));
      }
      if (!repeating) break;
      Timer& after = timers[i];
      // The generation matters too: the callback may have cancelled this timer and scheduled
      // another into the same slot, whose callback must not be overwritten.
      if (!after.Active || after.Generation != generation) break;  // cancelled by its own call
      after.Callback = std::move(callback);
      // The callback may have destroyed the owner, which must also end any catch-up calls left in
      // this frame.
      if (!OwnerAlive(owner, hasOwner)) {
        ReleaseTimer(i);
        break;
      }
    }
  }
}

void RoutineRunner::ReleaseTimer(std::size_t index) {
  Timer& timer = timers[index];
  timer.Active = false;
  const std::function<void()> callback = std::move(timer.Callback);
  freeTimers.push_back(static_cast<std::uint32_t>(index));
  // callback is destroyed on return, after the slot is free: its captures may cancel others.
}

}  // namespace Engine
