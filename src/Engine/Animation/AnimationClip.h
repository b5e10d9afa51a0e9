#pragma once
// Authored animation data. There are no curves: a clip is a named length with events at
// times, which is all the game observes of an animation (how long it runs and when its
// events call back into the game). The front end may pose figures from the state name and
// normalized time.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Engine/Reflection/Fields.h"

namespace Engine {

// A call into the game at a moment of a clip: receivers on the animator's object get the
// function name and the optional arguments (see AnimationEventReceiver.h).
struct AnimationEvent {
  float Time = 0;  // seconds from the start of the clip
  std::string FunctionName;
  std::string StringParameter;
  float FloatParameter = 0;
  int IntParameter = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("time", &AnimationEvent::Time), Field("functionName", &AnimationEvent::FunctionName),
                      Field("stringParameter", &AnimationEvent::StringParameter),
                      Field("floatParameter", &AnimationEvent::FloatParameter),
                      Field("intParameter", &AnimationEvent::IntParameter)};
  }
};

struct AnimationClip {
  std::string Name;
  float Length = 1;  // seconds
  bool Loop = false;
  std::vector<AnimationEvent> Events;

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AnimationClip::Name), Field("length", &AnimationClip::Length),
                      Field("loop", &AnimationClip::Loop), Field("events", &AnimationClip::Events)};
  }
};

// Frame times are floats summed into a double: an event authored at 0.1 s must not slip a
// frame because 6 × (1/60) lands a hair below it.
inline constexpr double AnimationTimeTolerance = 1e-5;

// Orders the events by time, keeping the authored order of equal times (insertion sort: the
// lists are short, and it needs no buffer).
inline void SortEventsByTime(AnimationClip& clip) {
  std::vector<AnimationEvent>& events = clip.Events;
  for (std::size_t i = 1; i < events.size(); ++i) {
    for (std::size_t j = i; j > 0 && events[j].Time < events[j - 1].Time; --j) std::swap(events[j], events[j - 1]);
  }
}

// Calls visit(event) for every event of a clip (sorted by time) that playing it from `from`
// to `to` seconds passes, in order; includeFrom also takes events exactly at `from` (the
// first advance of a clip, so its events at 0 fire). A looping clip passes its events once
// per loop (a clip shorter than 0.1 ms counts as not looping); a non-looping one holds its
// events at or past its end at the end. Stops early when visit returns false.
template <class Visit>
void VisitEventsBetween(const AnimationClip& clip, double from, double to, bool includeFrom, Visit visit) {
  constexpr double MinimumLoopLength = 1e-4;
  constexpr int MaximumLoopsPerAdvance = 64;
  const double length = std::max(0.0, static_cast<double>(clip.Length));
  const auto due = [&](double at) {
    const bool afterFrom = includeFrom ? at + AnimationTimeTolerance >= from : at > from + AnimationTimeTolerance;
    return afterFrom && at <= to + AnimationTimeTolerance;
  };
  const bool loops = clip.Loop && length >= MinimumLoopLength;
  const double firstLoop = loops ? std::floor(std::max(0.0, from - AnimationTimeTolerance) / length) : 0;
  const double lastLoop =
      loops ? std::min(std::floor((to + AnimationTimeTolerance) / length), firstLoop + MaximumLoopsPerAdvance - 1) : 0;
  for (double loop = firstLoop; loop <= lastLoop; loop += 1) {
    for (const AnimationEvent& event : clip.Events) {
      const double at = loop * length + std::clamp(static_cast<double>(event.Time), 0.0, length);
      if (due(at) && !visit(event)) return;
    }
  }
}

}  // namespace Engine
