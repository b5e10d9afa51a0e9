#pragma once
// Runs an AnimatorController (see AnimatorController.h): parameters set by game code drive
// transitions between states, each state plays its clip, and the clips' events call the
// AnimationEventReceivers of the same object and raise OnAnimationEvent.
//
// Timing: the animator advances in LateUpdate, after every Update, routine and tween of the
// frame, so parameters set anywhere in the frame count in the same frame. Each LateUpdate
// first takes at most one transition (from the state as it stood), then advances the current
// state by the frame's time (scaled, or unscaled with UnscaledTime) × Speed() × the state's
// speed and its speed parameter, and fires the events it passed: an event at time t fires in
// the first frame whose advance reaches t (a state's events at 0 fire in the frame it is
// entered). A looping clip fires its events once per loop; a non-looping clip holds its last
// frame while its normalized time counts on past 1.
//
// Applying an override keeps the current state, its time and the parameters; only the clips
// change. Disabling the component pauses it where it is.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

constexpr auto EnumEntries(AnimatorUpdateMode) {
  return std::array{EnumEntry{"Normal", AnimatorUpdateMode::Normal},
                    EnumEntry{"UnscaledTime", AnimatorUpdateMode::UnscaledTime}};
}

class Animator final : public Component {
 public:
  static constexpr auto Fields() {
    return std::tuple{Field("controller", &Animator::controller), Field("override", &Animator::overrideSet),
                      Field("speed", &Animator::speed), Field("updateMode", &Animator::updateMode)};
  }

  // Replaces the controller: parameters take their defaults and the default state starts.
  void SetController(AnimatorController value);
  const AnimatorController& Controller() const { return controller; }
  void SetOverride(AnimatorOverride value);
  void ClearOverride() { SetOverride({}); }
  const AnimatorOverride& Override() const { return overrideSet; }

  // Parameters by name. A name the controller lacks, or one of another type, is reported
  // once per name and ignored; getters then answer 0 / false.
  void SetTrigger(std::string_view parameterName);
  void ResetTrigger(std::string_view parameterName);
  bool GetTrigger(std::string_view parameterName) const;
  void SetBool(std::string_view parameterName, bool value);
  bool GetBool(std::string_view parameterName) const;
  void SetFloat(std::string_view parameterName, float value);
  // Moves the parameter towards value, reaching it in about dampTime seconds (a critically
  // damped spring, called once per frame with the frame time).
  void SetFloat(std::string_view parameterName, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view parameterName) const;
  void SetInteger(std::string_view parameterName, int value);
  int GetInteger(std::string_view parameterName) const;
  bool HasParameter(std::string_view parameterName) const;

  // Jumps to a state at once, at normalizedTime; false (and a warning) for an unknown state.
  bool Play(std::string_view stateName, float normalizedTime = 0);
  // Advances by seconds now, as a LateUpdate of that length would (for tools and previews).
  void Advance(float seconds);

  // Empty when the controller has no states.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return HasState() && CurrentStateName() == stateName; }
  // Seconds since the current state was entered, times its speed.
  double StateTime() const { return stateTime; }
  // StateTime() in clip lengths: 2.5 is halfway through the third loop. A state without a
  // clip (or with a zero-length one) counts as finished: 1.
  float NormalizedTime() const;
  // The clip the current state plays (after the override); empty name and 0 when none.
  std::string_view CurrentClipName() const;
  float CurrentClipLength() const;
  // A clip of the controller by name, as the override replaces it; null when none.
  const AnimationClip* FindClip(std::string_view clipName) const;

  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  AnimatorUpdateMode UpdateMode() const { return updateMode; }
  void SetUpdateMode(AnimatorUpdateMode value) { updateMode = value; }

  // Raised for every event a clip passes, after the receivers on the object were asked.
  Event<const AnimationEvent&> OnAnimationEvent;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct ParameterValue {
    float Float = 0;
    int Int = 0;
    bool Bool = false;
    float DampVelocity = 0;
  };

  void Build();
  void EnsureBuilt();
  void ResolveClips();
  void ResolveTransitions();
  // Writes a parameter's value; a change makes the transitions worth trying again.
  template <class T>
  void Store(T& slot, T value) {
    if (slot == value) return;
    slot = value;
    transitionsDirty = true;
  }
  void Validate();
  void Enter(int state, double time);
  bool HasState() const { return currentState >= 0; }
  const AnimationClip* ClipOf(int state) const;
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;
  int Parameter(std::string_view parameterName, AnimatorParameterType type, std::string_view operation) const;
  // Conditions and triggers read through the transition's resolved parameters, which start at
  // firstCondition in resolvedParameters.
  bool ConditionsHold(const AnimatorTransition& transition, std::size_t firstCondition) const;
  bool ExitTimeReached(const AnimatorTransition& transition) const;
  void ConsumeTriggers(const AnimatorTransition& transition, std::size_t firstCondition);
  bool TryTransitions();
  void Step(double seconds);
  void FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom);
  void Dispatch(const AnimationEvent& event);
  // Logs the message makeMessage() builds, the first time only for this kind and name.
  template <class MakeMessage>
  void WarnOnce(std::string_view kind, std::string_view label, MakeMessage makeMessage) const;
  float StateSpeed() const;

  AnimatorController controller;
  AnimatorOverride overrideSet;
  // Replaced data kept until the next frame, for event handlers still running on it.
  AnimatorController retiredController;
  AnimatorOverride retiredOverride;
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  std::vector<ParameterValue> values;            // parallel to controller.Parameters
  std::vector<const AnimationClip*> stateClips;  // parallel to controller.States
  // The names of the transitions resolved once per build, so a frame compares no strings:
  // the destination state (-1 when unknown) and where its conditions' parameters (-1 when
  // unknown) begin in resolvedParameters.
  struct ResolvedTransition {
    int Destination = -1;
    std::size_t FirstCondition = 0;
  };
  std::vector<ResolvedTransition> resolvedAny;                 // parallel to AnyStateTransitions
  std::vector<std::vector<ResolvedTransition>> resolvedStates;  // parallel to States' Transitions
  std::vector<int> resolvedParameters;
  bool hasRetired = false;  // retiredController or retiredOverride holds old data
  // Transitions are tried only when one could fire since the last try: a parameter changed,
  // the state changed, or a transition that could fire waits for an exit time.
  bool transitionsDirty = true;
  bool anyExitTime = false;
  std::vector<char> stateExitTime;  // parallel to controller.States
  int currentState = -1;
  double stateTime = 0;
  bool enteredThisStep = false;  // the next advance includes time 0 of the state
  std::uint64_t changes = 0;     // bumped when the state or the controller changes
  bool built = false;
  mutable std::vector<std::string> warned;
};

}  // namespace Engine
