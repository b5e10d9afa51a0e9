#pragma once
// A list of clips played one at a time by name, without a state machine: the simple clip
// animation of effects and windows (a pop-in, a "Hide" that ends by destroying its window
// through an event). Events call the AnimationEventReceivers of the same object and raise
// OnAnimationEvent, with the Animator's timing rules: it advances in LateUpdate (scaled time,
// or unscaled with UnscaledTime), an event fires in the first frame whose advance reaches
// its time, and the events at 0 fire in the first advance after Play.
//
// A non-looping clip stops once its end is reached (after the events at its end fired); a
// looping one plays until Stop or the next Play. With playAutomatically the default clip
// plays whenever the component is enabled.
//
//   {"type": "Animation", "clip": "Show",
//    "clips": [{"name": "Show", "length": 0.3}, {"name": "Hide", "length": 0.25}]}

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class Animation final : public Component {
 public:
  static constexpr auto Fields() {
    return std::tuple{Field("clip", &Animation::defaultClip), Field("clips", &Animation::clips),
                      Field("playAutomatically", &Animation::playAutomatically),
                      Field("updateMode", &Animation::updateMode)};
  }

  // Plays the default clip from its start; false when there is none (or it is unknown).
  bool Play();
  // Plays the named clip from its start; false (nothing changes) for an unknown name.
  bool Play(std::string_view clipName);
  void Stop();
  bool IsPlaying() const { return current >= 0; }
  bool IsPlaying(std::string_view clipName) const;

  // Null when there is no clip of that name.
  const AnimationClip* GetClip(std::string_view clipName) const;
  std::span<const AnimationClip> Clips() const { return clips; }
  // Adds a clip, or replaces the one of the same name (which stops if it was playing).
  void AddClip(AnimationClip clip);
  const std::string& DefaultClip() const { return defaultClip; }
  void SetDefaultClip(std::string clipName) { defaultClip = std::move(clipName); }
  bool PlayAutomatically() const { return playAutomatically; }
  void SetPlayAutomatically(bool value) { playAutomatically = value; }
  AnimatorUpdateMode UpdateMode() const { return updateMode; }
  void SetUpdateMode(AnimatorUpdateMode value) { updateMode = value; }

  // The playing clip's name; empty when none plays.
  std::string_view CurrentClipName() const;
  // Seconds into the playing clip.
  double Time() const { return time; }

  // Advances by seconds now, as a LateUpdate of that length would.
  void Advance(float seconds);

  Event<const AnimationEvent&> OnAnimationEvent;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int FindClip(std::string_view clipName) const;
  void Dispatch(const AnimationEvent& event);

  std::string defaultClip;
  std::vector<AnimationClip> clips;
  bool playAutomatically = true;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  int current = -1;
  double time = 0;
  bool enteredThisStep = false;
  std::uint64_t changes = 0;  // bumped by every Play, Stop and clip change
  int dispatching = 0;
  // The clips before a change made while an event ran, kept until the next frame.
  std::vector<AnimationClip> retiredClips;
  bool warnedUnheard = false;
};

}  // namespace Engine
