/*
 * Moves a clock through one clip at a time and fires the events that each step passes. Play picks
 * the clip and resets the clock, LateUpdate feeds frame time to Advance, and Advance dispatches
 * events before it wraps or ends the clip. Handlers may call back into Play, Stop or AddClip; the
 * changes counter tells Advance that this happened.
 */
#include "Engine/Animation/Animation.h"

#include <algorithm>

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Log/Logger.h"
#include "Engine/Time/Time.h"

namespace Engine {

void Animation::Awake() {
  for (AnimationClip& clip : clips) SortEventsByTime(clip);
}

void Animation::OnEnable() {
  if (playAutomatically && !defaultClip.empty()) Play();
}

int Animation::FindClip(std::string_view clipName) const {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].Name == clipName) return static_cast<int>(i);
  }
  return -1;
}

const AnimationClip* Animation::GetClip(std::string_view clipName) const {
  const int index = FindClip(clipName);
  return index >= 0 ? &clips[static_cast<std::size_t>(index)] : nullptr;
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return current >= 0 && clips[static_cast<std::size_t>(current)].Name == clipName;
}

std::string_view Animation::CurrentClipName() const {
  return current >= 0 ? std::string_view(clips[static_cast<std::size_t>(current)].Name) : std::string_view();
}

void Animation::AddClip(AnimationClip clip) {
  SortEventsByTime(clip);
  // An event handler may be reading the old clips.
  if (dispatching > 0) retiredClips = clips;
  const int existing = FindClip(clip.Name);
  if (existing >= 0) {
    if (existing == current) current = -1;
    clips[static_cast<std::size_t>(existing)] = std::move(clip);
  } else {
    clips.push_back(std::move(clip));
  }
  ++changes;
}

bool Animation::Play() { return !defaultClip.empty() && Play(defaultClip); }

// Playing the clip that is already running restarts it, and its events at 0 fire again.
bool Animation::Play(std::string_view clipName) {
  const int index = FindClip(clipName);
  if (index < 0) return false;
  current = index;
  time = 0;
  enteredThisStep = true;
  ++changes;
  return true;
}

void Animation::Stop() {
  current = -1;
  time = 0;
  ++changes;
}

void Animation::Advance(float seconds) {
  if (current < 0) return;
  const AnimationClip& clip = clips[static_cast<std::size_t>(current)];
  const double length = std::max(0.0f, clip.Length);
  const double from = time;
  double to = from + std::max(0.0, static_cast<double>(seconds));
  // A step past the end is cut to it: at 0.25 s of a 0.3 s clip, a 0.1 s step ends at 0.3.
  if (!clip.Loop) to = std::min(to, length);
  const bool includeFrom = enteredThisStep;
  // The flag and the clock are updated before any event runs, so that a handler's Play can set
  // both afresh without being overwritten.
  enteredThisStep = false;
  time = to;
  const std::uint64_t changesBefore = changes;
  if (!clip.Events.empty()) {
    ++dispatching;
    VisitEventsBetween(clip, from, to, includeFrom, [&](const AnimationEvent& event) {
      Dispatch(event);
      return changes == changesBefore;
    });
    --dispatching;
  }
  // After a handler's change, current may be -1 or mean another clip, so the end check must not
  // touch it.
  if (changes != changesBefore) return;
  const AnimationClip& playing = clips[static_cast<std::size_t>(current)];
  if (playing.Loop) {
    // A 0.5 s loop that reached 0.55 goes on from 0.05; the events of both loops were visited
    // before the wrap.
    if (length > 0) time = std::fmod(time, length);
  } else if (time + AnimationTimeTolerance >= length) {
    // Cleared after the events at the end have run, so their handlers still see the clip as
    // playing.
    current = -1;
    time = 0;
  }
}

void Animation::Dispatch(const AnimationEvent& event) {
  const bool handled = SendAnimationEvent(GetGameObject(), event);
  // Read before Invoke, since a listener may unsubscribe while it runs.
  const bool listened = !OnAnimationEvent.Empty();
  OnAnimationEvent.Invoke(event);
  if (!handled && !listened && !warnedUnheard) {
    warnedUnheard = true;
    GetLogger().LogWarning(
        "Animation of \"" + GetName() + "\": animation event \"" + event.FunctionName + "\" has no receiver", this);
  }
}

void Animation::LateUpdate() {
  if (!retiredClips.empty()) retiredClips.clear();
  const Engine::Time& clock = GetTime();
  Advance(updateMode == AnimatorUpdateMode::Normal ? clock.DeltaTime() : clock.UnscaledDeltaTime());
}

}  // namespace Engine
