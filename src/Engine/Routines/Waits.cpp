/*
 * Suspending on a wait stores a WaitState in the root routine's promise, whichever nested routine
 * suspended. The await_suspend methods pass their kind, and seconds where they have any, to
 * BeginWait, which has the runner build that state.
 */
#include "Engine/Routines/Waits.h"

#include "Engine/Routines/RoutineRunner.h"

namespace Engine {

namespace detail {

void BeginWait(Routine::Handle waiting, WaitKind kind, double seconds) {
  Routine::promise_type& root = *waiting.promise().Root;
  root.Leaf = waiting;
  if (root.Runner != nullptr) {
    root.Wait = root.Runner->MakeWait(kind, seconds);
  } else {
    // With no runner to call MakeWait, only the kind is kept and seconds is dropped.
    root.Wait = WaitState{};
    root.Wait.Kind = kind;
  }
}

void BeginConditionWait(Routine::Handle waiting, bool (*check)(void*), void* subject, void (*release)(void*),
                        bool resumeWhen) {
  // This must come first: BeginWait replaces the root's whole WaitState and would wipe the four
  // fields set below.
  BeginWait(waiting, WaitKind::Condition);
  WaitState& wait = waiting.promise().Root->Wait;
  wait.Check = check;
  wait.Subject = subject;
  wait.ReleaseSubject = release;
  wait.ResumeWhen = resumeWhen;
}

}  // namespace detail

void NextFrame::await_suspend(Routine::Handle waiting) const { detail::BeginWait(waiting, detail::WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle waiting) const {
  detail::BeginWait(waiting, detail::WaitKind::Seconds, Seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle waiting) const {
  detail::BeginWait(waiting, detail::WaitKind::SecondsRealtime, Seconds);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle waiting) const {
  detail::BeginWait(waiting, detail::WaitKind::FixedUpdate);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle waiting) const {
  detail::BeginWait(waiting, detail::WaitKind::EndOfFrame);
}

}  // namespace Engine
