#pragma once
// Authored animation data. There are no curves: a clip is a named length with events at
// times, which is all the game observes of an animation (how long it runs and when its
// events call back into the game). The front end may pose figures from the state name and
// normalized time.

#include <string>
#include <tuple>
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

}  // namespace Engine
