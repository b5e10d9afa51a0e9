#pragma once
// The authored state machine an Animator runs: parameters, clips, states and transitions,
// and the override sets that swap clips by name. One layer, and transitions take effect at
// once (no cross-fades), which keeps every state change on an exact frame.
//
// In a file (the "controller" field of an Animator):
//
//   {"parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Velocity", "type": "Float"}],
//    "clips": [{"name": "Idle", "length": 1, "loop": true},
//              {"name": "Hit", "length": 0.5, "events": [{"time": 0.25, "functionName": "OnHit"}]}],
//    "states": [{"name": "Idle", "clip": "Idle"},
//               {"name": "Attack", "clip": "Hit",
//                "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1}]}],
//    "anyStateTransitions": [{"destination": "Attack",
//                             "conditions": [{"parameter": "Attack", "mode": "If"}]}]}
//
// Transitions:
// - Fire when every condition holds and, with hasExitTime, once the state's normalized time
//   (1 = one clip length; it keeps counting past 1 and across loops) has reached exitTime.
//   A transition with neither conditions nor an exit time never fires (reported once).
// - "anyStateTransitions" are tried first, then the current state's own, in order; the first
//   that holds fires and no other fires in that frame. An any-state transition back into the
//   current state restarts it only when canTransitionToSelf is set.
// - Conditions: If (bool true, trigger set), IfNot (bool false), Greater / Less (float or
//   int against threshold), Equals / NotEqual (int against threshold).
// - Triggers a firing transition tested are consumed; a trigger nothing tested stays set
//   until a transition uses it or ResetTrigger clears it.

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

constexpr auto EnumEntries(AnimatorParameterType) {
  return std::array{EnumEntry{"Float", AnimatorParameterType::Float}, EnumEntry{"Int", AnimatorParameterType::Int},
                    EnumEntry{"Bool", AnimatorParameterType::Bool},
                    EnumEntry{"Trigger", AnimatorParameterType::Trigger}};
}

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

constexpr auto EnumEntries(AnimatorConditionMode) {
  return std::array{
      EnumEntry{"If", AnimatorConditionMode::If},           EnumEntry{"IfNot", AnimatorConditionMode::IfNot},
      EnumEntry{"Greater", AnimatorConditionMode::Greater}, EnumEntry{"Less", AnimatorConditionMode::Less},
      EnumEntry{"Equals", AnimatorConditionMode::Equals},   EnumEntry{"NotEqual", AnimatorConditionMode::NotEqual}};
}

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float DefaultFloat = 0;
  int DefaultInt = 0;
  bool DefaultBool = false;

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AnimatorParameter::Name), Field("type", &AnimatorParameter::Type),
                      Field("defaultFloat", &AnimatorParameter::DefaultFloat),
                      Field("defaultInt", &AnimatorParameter::DefaultInt),
                      Field("defaultBool", &AnimatorParameter::DefaultBool)};
  }
};

struct AnimatorCondition {
  std::string Parameter;
  AnimatorConditionMode Mode = AnimatorConditionMode::If;
  float Threshold = 0;

  static constexpr auto Fields() {
    return std::tuple{Field("parameter", &AnimatorCondition::Parameter), Field("mode", &AnimatorCondition::Mode),
                      Field("threshold", &AnimatorCondition::Threshold)};
  }
};

struct AnimatorTransition {
  std::string Destination;  // a state name
  std::vector<AnimatorCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1;               // normalized time of the source state
  bool CanTransitionToSelf = true;  // any-state transitions only

  static constexpr auto Fields() {
    return std::tuple{
        Field("destination", &AnimatorTransition::Destination), Field("conditions", &AnimatorTransition::Conditions),
        Field("hasExitTime", &AnimatorTransition::HasExitTime), Field("exitTime", &AnimatorTransition::ExitTime),
        Field("canTransitionToSelf", &AnimatorTransition::CanTransitionToSelf)};
  }
};

struct AnimatorState {
  std::string Name;
  std::string Clip;  // a clip name; empty for a state that only waits
  float Speed = 1;
  // A float parameter that multiplies Speed; empty for none.
  std::string SpeedParameter;
  std::vector<AnimatorTransition> Transitions;

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AnimatorState::Name), Field("clip", &AnimatorState::Clip),
                      Field("speed", &AnimatorState::Speed), Field("speedParameter", &AnimatorState::SpeedParameter),
                      Field("transitions", &AnimatorState::Transitions)};
  }
};

struct AnimatorController {
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimationClip> Clips;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> AnyStateTransitions;
  // The state entered first; empty means the first state.
  std::string DefaultState;

  static constexpr auto Fields() {
    return std::tuple{Field("parameters", &AnimatorController::Parameters), Field("clips", &AnimatorController::Clips),
                      Field("states", &AnimatorController::States),
                      Field("anyStateTransitions", &AnimatorController::AnyStateTransitions),
                      Field("defaultState", &AnimatorController::DefaultState)};
  }
};

// One clip of a controller replaced by another (with its own length, loop flag and events).
struct AnimationClipOverride {
  std::string Original;  // the controller's clip name
  AnimationClip Clip;

  static constexpr auto Fields() {
    return std::tuple{Field("original", &AnimationClipOverride::Original), Field("clip", &AnimationClipOverride::Clip)};
  }
};

// A set of clip replacements laid over an animator's controller: the same states, parameters
// and transitions, other clips (a building's work animations on a worker, a unit kind's
// attack). An empty set changes nothing.
struct AnimatorOverride {
  std::string Name;
  std::vector<AnimationClipOverride> Clips;

  bool IsEmpty() const { return Clips.empty(); }

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AnimatorOverride::Name), Field("clips", &AnimatorOverride::Clips)};
  }
};

}  // namespace Engine
