#pragma once
// The slot behind a tween handle. Internal to the tween manager's sources.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>

#include "Engine/Tween/TweenManager.h"

namespace Engine::TweenInternal {

inline constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

// a + (b - a) * x for every tweenable type; rotations turn along the shorter arc and keep
// turning past b for x > 1 (overshooting eases, incremental loops).
template <class T>
T Interpolate(const T& a, const T& b, double x) {
  if constexpr (std::is_same_v<T, double>) {
    return a + (b - a) * x;
  } else if constexpr (std::is_same_v<T, int>) {
    return a + static_cast<int>(std::lround((static_cast<double>(b) - a) * x));
  } else if constexpr (std::is_same_v<T, glm::quat>) {
    return glm::slerp(a, b, static_cast<float>(x));
  } else if constexpr (std::is_same_v<T, Color>) {
    const auto f = static_cast<float>(x);
    return Color(a.R + (b.R - a.R) * f, a.G + (b.G - a.G) * f, a.B + (b.B - a.B) * f, a.A + (b.A - a.A) * f);
  } else {
    return a + (b - a) * static_cast<float>(x);
  }
}

// The end of a relative tween: base moved by offset (a rotation: offset applied after base).
template <class T>
T Offset(const T& base, const T& offset) {
  if constexpr (std::is_same_v<T, glm::quat>) {
    return base * offset;
  } else if constexpr (std::is_same_v<T, Color>) {
    return Color(base.R + offset.R, base.G + offset.G, base.B + offset.B, base.A + offset.A);
  } else {
    return base + offset;
  }
}

template <class T>
struct ValueTrack {
  TweenGetter<T> Get;
  TweenSetter<T> Set;
  T Start{};
  T End{};
};

struct ShakeTrack {
  TweenGetter<glm::vec3> Get;
  TweenSetter<glm::vec3> Set;
  glm::vec3 Rest{0};
  glm::vec3 Strength{0};
  // Turning points between the rest value at both ends.
  int Points = 0;
  float Randomness = 0;
  float Elasticity = 0;
  float FirstAngle = 0;
  std::uint32_t Seed = 0;
  bool FadeOut = true;
  bool IsPunch = false;
};

struct CallbackTrack {
  std::function<void()> Call;
};

struct SequenceTrack {
  std::uint32_t FirstChild = None;
  std::uint32_t LastChild = None;
  double Length = 0;
  double LastAddedAt = 0;
  // Where the children were last put, on the timeline.
  double Timeline = 0;
};

using Track = std::variant<std::monostate, ValueTrack<float>, ValueTrack<double>, ValueTrack<int>,
                           ValueTrack<glm::vec2>, ValueTrack<glm::vec3>, ValueTrack<glm::vec4>,
                           ValueTrack<glm::quat>, ValueTrack<Color>, ShakeTrack, CallbackTrack, SequenceTrack>;

struct Node {
  std::uint32_t Generation = 1;
  // Bumped by every outside control (restart, goto, pause, ...), so a running update notices
  // that a callback took over and stops.
  std::uint32_t Stamp = 0;
  bool InUse = false;
  bool Killed = false;

  std::uint32_t Parent = None;
  std::uint32_t Previous = None;
  std::uint32_t Next = None;
  double StartInParent = 0;
  double SpanInParent = 0;

  double Duration = 0;
  double Delay = 0;
  int Loops = 1;
  LoopType Looping = LoopType::Restart;
  Ease EaseType = Ease::OutQuad;
  EaseParameters EaseSettings;
  std::shared_ptr<const AnimationCurve> Curve;
  TweenTarget Target;
  ObjectId Link;
  bool RealTime = false;
  bool AutoKill = true;
  bool Relative = false;
  // The start value is known (FromTo, From) and is not read when the tween starts.
  bool StartFixed = false;

  bool Playing = true;
  bool Started = false;
  bool DelayDone = false;
  bool Complete = false;
  double DelayElapsed = 0;
  double LoopTime = 0;
  int CompletedLoops = 0;

  std::function<void()> OnStart;
  std::function<void()> OnUpdate;
  std::function<void()> OnStepComplete;
  std::function<void()> OnComplete;
  std::function<void()> OnKill;

  Track Value;

  double LoopDuration() const {
    if (const auto* sequence = std::get_if<SequenceTrack>(&Value)) return sequence->Length;
    return Duration;
  }
  double Position() const { return DelayElapsed + CompletedLoops * LoopDuration() + LoopTime; }
};

}  // namespace Engine::TweenInternal
