/*
 * Runs a state machine whose transitions are chosen by parameters and exit times, and fires the
 * events of the current state's clip. Build turns the names in the controller into indices and
 * clip pointers, which the per-frame code then uses without searching. Setters and Play build on
 * demand, so they work before Awake. Advance first tries one transition, then moves the state's
 * clock and dispatches the events passed. Two shared marks tie this together: transitionsDirty
 * says the conditions need testing again, and changes tells a running dispatch that its state or
 * clips were replaced.
 */
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {

std::string_view TypeText(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

// Critically damped approach of target (the usual game-programming smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(deltaTime > 0)) return current;
  // The lower bound keeps the division below from blowing up when the smooth time is zero or
  // negative.
  smoothTime = std::max(0.0001f, smoothTime);
  // Decay approximates exp(-x) with a polynomial. Going from 0 to 10 at rest with smoothTime 0.5
  // and deltaTime 0.1: omega is 4, x is 0.4, decay is about 0.670, temp is -4, the new velocity is
  // about 10.7 and the output about 0.62.
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (output > target)) {
    // Coming from below, the output is past the target when it is greater; coming from above, when
    // it is not. Comparing the two tests covers both directions, and clearing the velocity lets
    // the next call start from rest.
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

template <class MakeMessage>
void Animator::WarnOnce(std::string_view kind, std::string_view label, MakeMessage makeMessage) const {
  // Compares the key, such as "parameter:Speed", piece by piece so that a repeated warning builds
  // no string; the message is passed as a callable for the same reason. Callers using the same
  // kind and label share one warning, so a parameter reported by Validate is not reported again by
  // a setter.
  const auto same = [&](const std::string& key) {
    return key.size() == kind.size() + 1 + label.size() && key.compare(0, kind.size(), kind) == 0 &&
           key[kind.size()] == ':' && key.compare(kind.size() + 1, std::string::npos, label) == 0;
  };
  if (std::any_of(warned.begin(), warned.end(), same)) return;
  warned.push_back(std::string(kind) + ":" + std::string(label));
  GetLogger().LogWarning(makeMessage(), this);
}

void Animator::Awake() {
  // A setter may have built the animator before Awake; building again would throw away the values
  // it stored.
  if (!built) Build();
}

void Animator::EnsureBuilt() {
  if (!built) Build();
}

// Resets everything that depends on the controller: parameter values return to their defaults and
// playback starts over. The order matters: Validate reads the resolved clips, and entering a state
// needs the values and tables in place. Warnings already given are remembered across builds.
void Animator::Build() {
  for (AnimationClip& clip : controller.Clips) SortEventsByTime(clip);
  for (AnimationClipOverride& replacement : overrideSet.Clips) SortEventsByTime(replacement.Clip);
  values.assign(controller.Parameters.size(), ParameterValue{});
  for (std::size_t i = 0; i < values.size(); ++i) {
    const AnimatorParameter& parameter = controller.Parameters[i];
    values[i].Float = parameter.DefaultFloat;
    values[i].Int = parameter.DefaultInt;
    // A trigger starts unset even if its DefaultBool is true.
    values[i].Bool = parameter.Type == AnimatorParameterType::Bool && parameter.DefaultBool;
  }
  ResolveClips();
  ResolveTransitions();
  built = true;
  Validate();
  // The first state is the fallback when no default is named or the name is unknown; -1 means that
  // there are no states.
  int first = controller.States.empty() ? -1 : 0;
  if (!controller.DefaultState.empty()) {
    const int named = FindState(controller.DefaultState);
    if (named >= 0) first = named;
  }
  currentState = -1;
  stateTime = 0;
  // Counted here as well as in Enter, so that a running dispatch also stops when the new
  // controller has no state to enter.
  ++changes;
  if (first >= 0) Enter(first, 0);
}

// Stores the parameter indices of all conditions in one flat list, and for each transition the
// position where its own begin. If the first transition has two conditions and the second has one,
// they begin at 0 and 2, and a third begins at 2 + 1 = 3. Unknown names are stored as -1, which
// keeps the positions aligned. The lists must be walked with the same indices when they are read.
void Animator::ResolveTransitions() {
  resolvedParameters.clear();
  const auto resolve = [this](const AnimatorTransition& transition) {
    ResolvedTransition resolved{FindState(transition.Destination), resolvedParameters.size()};
    for (const AnimatorCondition& condition : transition.Conditions) {
      resolvedParameters.push_back(FindParameter(condition.Parameter));
    }
    return resolved;
  };
  resolvedAny.clear();
  for (const AnimatorTransition& transition : controller.AnyStateTransitions) resolvedAny.push_back(resolve(transition));
  resolvedStates.assign(controller.States.size(), {});
  for (std::size_t i = 0; i < controller.States.size(); ++i) {
    for (const AnimatorTransition& transition : controller.States[i].Transitions) {
      resolvedStates[i].push_back(resolve(transition));
    }
  }
  // Notes which lists contain an exit time, so that TryTransitions can return early for the others
  // when no condition input has changed.
  const auto timed = [](const std::vector<AnimatorTransition>& transitions) {
    return std::any_of(transitions.begin(), transitions.end(),
                       [](const AnimatorTransition& transition) { return transition.HasExitTime; });
  };
  anyExitTime = timed(controller.AnyStateTransitions);
  stateExitTime.assign(controller.States.size(), 0);
  for (std::size_t i = 0; i < controller.States.size(); ++i) stateExitTime[i] = timed(controller.States[i].Transitions);
  transitionsDirty = true;
}

// The pointers lead into the clip lists of the controller and the override set, so this must run
// again whenever either is replaced. A state without a clip, or with an unknown one, gets null.
void Animator::ResolveClips() {
  stateClips.assign(controller.States.size(), nullptr);
  for (std::size_t i = 0; i < stateClips.size(); ++i) {
    if (!controller.States[i].Clip.empty()) stateClips[i] = FindClip(controller.States[i].Clip);
  }
}

// Reports mistakes in the data without changing it. Play goes on regardless: a transition to an
// unknown state is skipped, and a condition on an unknown parameter does not hold.
void Animator::Validate() {
  const auto checkTransition = [this](const AnimatorTransition& transition, std::string_view from) {
    if (FindState(transition.Destination) < 0) {
      WarnOnce("destination", transition.Destination, [&] {
        return "Animator of \"" + GetName() + "\": a transition from " + std::string(from) +
               " leads to unknown state \"" + transition.Destination + "\"";
      });
    }
    if (transition.Conditions.empty() && !transition.HasExitTime) {
      WarnOnce("never", transition.Destination, [&] {
        return "Animator of \"" + GetName() + "\": the transition from " + std::string(from) + " to \"" +
               transition.Destination + "\" has neither conditions nor an exit time and never fires";
      });
    }
    for (const AnimatorCondition& condition : transition.Conditions) {
      if (FindParameter(condition.Parameter) < 0) {
        WarnOnce("parameter", condition.Parameter, [&] {
          return "Animator of \"" + GetName() + "\": a transition tests unknown parameter \"" + condition.Parameter +
                 "\"";
        });
      }
    }
  };
  for (const AnimatorTransition& transition : controller.AnyStateTransitions) checkTransition(transition, "any state");
  for (std::size_t i = 0; i < controller.States.size(); ++i) {
    const AnimatorState& state = controller.States[i];
    for (const AnimatorTransition& transition : state.Transitions)
      checkTransition(transition, "\"" + state.Name + "\"");
    if (!state.Clip.empty() && stateClips[i] == nullptr) {
      WarnOnce("clip", state.Clip, [&] {
        return "Animator of \"" + GetName() + "\": state \"" + state.Name + "\" plays unknown clip \"" + state.Clip +
               "\"";
      });
    }
  }
  if (!controller.DefaultState.empty() && FindState(controller.DefaultState) < 0) {
    WarnOnce("default", controller.DefaultState, [&] {
      return "Animator of \"" + GetName() + "\": unknown default state \"" + controller.DefaultState + "\"";
    });
  }
}

// Values set under the old controller are lost, even for parameters that exist in both, because
// Build resets them.
void Animator::SetController(AnimatorController value) {
  // The old data stays alive until the next frame: an event handler may be running on it.
  retiredController = std::move(controller);
  hasRetired = true;
  controller = std::move(value);
  Build();
}

// The current state and its clock in seconds are kept while the clip under them changes. At 0.5 s,
// replacing a 1 s clip with a 2 s one moves the normalized time from 0.5 to 0.25.
void Animator::SetOverride(AnimatorOverride value) {
  retiredOverride = std::move(overrideSet);
  hasRetired = true;
  overrideSet = std::move(value);
  for (AnimationClipOverride& replacement : overrideSet.Clips) SortEventsByTime(replacement.Clip);
  if (built) ResolveClips();
  ++changes;
}

// With duplicate names the first entry wins.
int Animator::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < controller.States.size(); ++i) {
    if (controller.States[i].Name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int Animator::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < controller.Parameters.size(); ++i) {
    if (controller.Parameters[i].Name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

// The common check behind the getters and setters: an index comes back just when both name and
// type match. Otherwise the caller gets -1 and a warning is logged once, so a setter then does
// nothing and a getter returns zero or false.
int Animator::Parameter(std::string_view parameterName, AnimatorParameterType type, std::string_view operation) const {
  const int index = FindParameter(parameterName);
  if (index < 0) {
    WarnOnce("parameter", parameterName, [&] {
      return "Animator of \"" + GetName() + "\": " + std::string(operation) + " of unknown parameter \"" +
             std::string(parameterName) + "\"";
    });
    return -1;
  }
  const AnimatorParameterType actual = controller.Parameters[static_cast<std::size_t>(index)].Type;
  if (actual != type) {
    WarnOnce("type", parameterName, [&] {
      return "Animator of \"" + GetName() + "\": " + std::string(operation) + " of parameter \"" +
             std::string(parameterName) + "\", which is a " + std::string(TypeText(actual)) + ", not a " +
             std::string(TypeText(type));
    });
    return -1;
  }
  return index;
}

// A trigger uses the same Bool slot as a bool parameter. It stays set until a transition that
// tests it is taken, ResetTrigger clears it or the animator is rebuilt, so setting it too early is
// not lost.
void Animator::SetTrigger(std::string_view parameterName) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Trigger, "SetTrigger");
  if (index >= 0) Store(values[static_cast<std::size_t>(index)].Bool, true);
}

void Animator::ResetTrigger(std::string_view parameterName) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Trigger, "ResetTrigger");
  if (index >= 0) Store(values[static_cast<std::size_t>(index)].Bool, false);
}

bool Animator::GetTrigger(std::string_view parameterName) const {
  const int index = Parameter(parameterName, AnimatorParameterType::Trigger, "GetTrigger");
  // Getters are const and do not build. Before the build values is still empty, so a trigger reads
  // as unset, while the other types read the authored default.
  return index >= 0 && built && values[static_cast<std::size_t>(index)].Bool;
}

void Animator::SetBool(std::string_view parameterName, bool value) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Bool, "SetBool");
  if (index >= 0) Store(values[static_cast<std::size_t>(index)].Bool, value);
}

bool Animator::GetBool(std::string_view parameterName) const {
  const int index = Parameter(parameterName, AnimatorParameterType::Bool, "GetBool");
  if (index < 0) return false;
  const auto i = static_cast<std::size_t>(index);
  return built ? values[i].Bool : controller.Parameters[i].DefaultBool;
}

void Animator::SetFloat(std::string_view parameterName, float value) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Float, "SetFloat");
  if (index < 0) return;
  ParameterValue& parameter = values[static_cast<std::size_t>(index)];
  Store(parameter.Float, value);
  // A direct set is a jump; leftover velocity would otherwise carry into the next damped call.
  parameter.DampVelocity = 0;
}

// Moves a single step towards value and keeps the velocity in the parameter, so it has to be
// called every frame until the target is reached.
void Animator::SetFloat(std::string_view parameterName, float value, float dampTime, float deltaTime) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Float, "SetFloat");
  if (index < 0) return;
  ParameterValue& parameter = values[static_cast<std::size_t>(index)];
  Store(parameter.Float, SmoothDamp(parameter.Float, value, parameter.DampVelocity, dampTime, deltaTime));
}

float Animator::GetFloat(std::string_view parameterName) const {
  const int index = Parameter(parameterName, AnimatorParameterType::Float, "GetFloat");
  if (index < 0) return 0;
  const auto i = static_cast<std::size_t>(index);
  return built ? values[i].Float : controller.Parameters[i].DefaultFloat;
}

void Animator::SetInteger(std::string_view parameterName, int value) {
  EnsureBuilt();
  const int index = Parameter(parameterName, AnimatorParameterType::Int, "SetInteger");
  if (index >= 0) Store(values[static_cast<std::size_t>(index)].Int, value);
}

int Animator::GetInteger(std::string_view parameterName) const {
  const int index = Parameter(parameterName, AnimatorParameterType::Int, "GetInteger");
  if (index < 0) return 0;
  const auto i = static_cast<std::size_t>(index);
  return built ? values[i].Int : controller.Parameters[i].DefaultInt;
}

bool Animator::HasParameter(std::string_view parameterName) const { return FindParameter(parameterName) >= 0; }

// Starts the state at once without looking at transitions, and restarts it if it is already
// current. An unknown name leaves playback as it was.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
  EnsureBuilt();
  const int state = FindState(stateName);
  if (state < 0) {
    WarnOnce("play", stateName, [&] {
      return "Animator of \"" + GetName() + "\": Play of unknown state \"" + std::string(stateName) + "\"";
    });
    return false;
  }
  const AnimationClip* clip = ClipOf(state);
  const double length = clip != nullptr ? std::max(0.0f, clip->Length) : 0.0;
  // A normalized time of 0.5 in a 2 s clip starts at 1 s. Negative input starts at 0, values above
  // 1 are kept, and a state without a clip starts at 0.
  Enter(state, std::max(0.0, static_cast<double>(normalizedTime) * length));
  return true;
}

// The single way into a state. It fires nothing itself: enteredThisStep makes the next Advance
// include events exactly at the start time. The new state has its own transitions, so they are
// marked for testing, and the counter ends any dispatch still running for the old state.
void Animator::Enter(int state, double time) {
  currentState = state;
  stateTime = time;
  enteredThisStep = true;
  transitionsDirty = true;
  ++changes;
}

const AnimationClip* Animator::ClipOf(int state) const {
  if (state < 0 || static_cast<std::size_t>(state) >= stateClips.size()) return nullptr;
  return stateClips[static_cast<std::size_t>(state)];
}

// An override wins over the controller's clip of that name and can even supply one the controller
// lacks. CurrentClipName then reports the replacement's own name, not the one the state asked for.
const AnimationClip* Animator::FindClip(std::string_view clipName) const {
  for (const AnimationClipOverride& replacement : overrideSet.Clips) {
    if (replacement.Original == clipName) return &replacement.Clip;
  }
  for (const AnimationClip& clip : controller.Clips) {
    if (clip.Name == clipName) return &clip;
  }
  return nullptr;
}

// The view points into the controller's data, so it should not be held across SetController.
std::string_view Animator::CurrentStateName() const {
  if (!HasState()) return {};
  return controller.States[static_cast<std::size_t>(currentState)].Name;
}

// The clock is not wrapped, so the result can pass 1: a 0.5 s clip after 1.25 s gives 2.5, which
// for a loop means two full rounds and a half. A state without a clip or length reads as 1, as if
// finished.
float Animator::NormalizedTime() const {
  const AnimationClip* clip = ClipOf(currentState);
  if (clip == nullptr || !(clip->Length > 0)) return 1;
  return static_cast<float>(stateTime / static_cast<double>(clip->Length));
}

std::string_view Animator::CurrentClipName() const {
  const AnimationClip* clip = ClipOf(currentState);
  return clip != nullptr ? std::string_view(clip->Name) : std::string_view();
}

float Animator::CurrentClipLength() const {
  const AnimationClip* clip = ClipOf(currentState);
  return clip != nullptr ? std::max(0.0f, clip->Length) : 0.0f;
}

// Multiplies the animator's speed, the state's speed and, if named, a float parameter: 2 * 0.5 *
// 1.5 plays at 1.5. An unknown parameter or one of another type is ignored rather than stopping
// the state.
float Animator::StateSpeed() const {
  if (!HasState()) return 0;
  const AnimatorState& state = controller.States[static_cast<std::size_t>(currentState)];
  float result = speed * state.Speed;
  if (!state.SpeedParameter.empty()) {
    const int index = FindParameter(state.SpeedParameter);
    if (index >= 0 && controller.Parameters[static_cast<std::size_t>(index)].Type == AnimatorParameterType::Float) {
      result *= values[static_cast<std::size_t>(index)].Float;
    }
  }
  return result;
}

// All conditions must hold, so an empty list passes. firstCondition is the transition's start in
// resolvedParameters and must come from the same resolved entry.
bool Animator::ConditionsHold(const AnimatorTransition& transition, std::size_t firstCondition) const {
  for (std::size_t k = 0; k < transition.Conditions.size(); ++k) {
    const AnimatorCondition& condition = transition.Conditions[k];
    const int index = resolvedParameters[firstCondition + k];
    if (index < 0) return false;
    const auto i = static_cast<std::size_t>(index);
    const ParameterValue& value = values[i];
    const AnimatorParameterType type = controller.Parameters[i].Type;
    bool holds = false;
    switch (condition.Mode) {
      case AnimatorConditionMode::If:
        holds = (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) && value.Bool;
        break;
      case AnimatorConditionMode::IfNot:
        // Triggers are left out: an unset trigger does not satisfy this mode.
        holds = type == AnimatorParameterType::Bool && !value.Bool;
        break;
      case AnimatorConditionMode::Greater:
        // Int parameters are compared as floats, since the threshold is one; beyond 2^24
        // neighbouring integers can compare equal.
        holds = type == AnimatorParameterType::Float ? value.Float > condition.Threshold
                : type == AnimatorParameterType::Int ? static_cast<float>(value.Int) > condition.Threshold
                                                     : false;
        break;
      case AnimatorConditionMode::Less:
        holds = type == AnimatorParameterType::Float ? value.Float < condition.Threshold
                : type == AnimatorParameterType::Int ? static_cast<float>(value.Int) < condition.Threshold
                                                     : false;
        break;
      case AnimatorConditionMode::Equals:
        // Equality is limited to Int parameters; a Float one fails both this mode and NotEqual.
        holds = type == AnimatorParameterType::Int && static_cast<float>(value.Int) == condition.Threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = type == AnimatorParameterType::Int && static_cast<float>(value.Int) != condition.Threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// An ExitTime of 0.75 on a 2 s clip is reached at 1.5 s. As the clock does not wrap, a looping
// state that has passed this point stays past it, and later conditions need not wait for the next
// loop. Without a clip or length there is nothing to wait for.
bool Animator::ExitTimeReached(const AnimatorTransition& transition) const {
  if (!transition.HasExitTime) return true;
  const AnimationClip* clip = ClipOf(currentState);
  if (clip == nullptr || !(clip->Length > 0)) return true;
  return stateTime + AnimationTimeTolerance >=
         static_cast<double>(transition.ExitTime) * static_cast<double>(clip->Length);
}

// Clears just the triggers this transition tests, leaving others set for later transitions. The
// slots are written directly because the Enter that follows marks the transitions for testing
// anyway.
void Animator::ConsumeTriggers(const AnimatorTransition& transition, std::size_t firstCondition) {
  for (std::size_t k = 0; k < transition.Conditions.size(); ++k) {
    const int index = resolvedParameters[firstCondition + k];
    if (index >= 0 && controller.Parameters[static_cast<std::size_t>(index)].Type == AnimatorParameterType::Trigger) {
      values[static_cast<std::size_t>(index)].Bool = false;
    }
  }
}

// Takes at most one transition per call and returns whether it did. Transitions from any state
// come first, then those of the current state, both in authored order, so the first that fires
// wins. The dirty mark is cleared only when nothing fired; after a hit, Enter leaves it set and
// the next call tests the new state.
bool Animator::TryTransitions() {
  // The controller's data is only replaced through SetController (which builds again); this
  // keeps a changed list from being read through stale indices all the same.
  if (resolvedAny.size() != controller.AnyStateTransitions.size() || resolvedStates.size() != controller.States.size()) {
    ResolveTransitions();
  }
  if (!transitionsDirty && !anyExitTime && !(HasState() && stateExitTime[static_cast<std::size_t>(currentState)])) {
    return false;
  }
  if (!transitionsDirty) {
    // Nothing a condition reads changed since the last try, which found nothing to take: only
    // a transition waiting for its exit time can fire now, and only once that time is reached.
    const auto reached = [this](const std::vector<AnimatorTransition>& transitions) {
      return std::any_of(transitions.begin(), transitions.end(), [this](const AnimatorTransition& transition) {
        return transition.HasExitTime && ExitTimeReached(transition);
      });
    };
    if (!reached(controller.AnyStateTransitions) &&
        !(HasState() && reached(controller.States[static_cast<std::size_t>(currentState)].Transitions))) {
      return false;
    }
  }
  const auto fires = [this](const AnimatorTransition& transition, std::size_t firstCondition) {
    // An empty condition list counts as holding, so without this test such a transition would fire
    // on every call.
    if (transition.Conditions.empty() && !transition.HasExitTime) return false;
    return ExitTimeReached(transition) && ConditionsHold(transition, firstCondition);
  };
  for (std::size_t i = 0; i < controller.AnyStateTransitions.size(); ++i) {
    const AnimatorTransition& transition = controller.AnyStateTransitions[i];
    const ResolvedTransition& resolved = resolvedAny[i];
    const int destination = resolved.Destination;
    // Without the self check, a bool that stays true would enter the same state again on every
    // call and hold its clock near 0.
    if (destination < 0 || (destination == currentState && !transition.CanTransitionToSelf)) continue;
    if (!fires(transition, resolved.FirstCondition)) continue;
    ConsumeTriggers(transition, resolved.FirstCondition);
    Enter(destination, 0);
    return true;
  }
  if (!HasState()) {
    transitionsDirty = false;
    return false;
  }
  const auto state = static_cast<std::size_t>(currentState);
  const std::vector<AnimatorTransition>& transitions = controller.States[state].Transitions;
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const ResolvedTransition& resolved = resolvedStates[state][i];
    // A state's own list has no self check, so a transition back to the same state restarts it.
    if (resolved.Destination < 0 || !fires(transitions[i], resolved.FirstCondition)) continue;
    ConsumeTriggers(transitions[i], resolved.FirstCondition);
    Enter(resolved.Destination, 0);
    return true;
  }
  transitionsDirty = false;
  return false;
}

// Transitions come before time, so a trigger set earlier in the frame acts in this step and the
// new state receives the whole step. An exit time crossed here is acted on in the next call: with
// an exit at 0.5 s, a step from 0.49 to 0.51 still belongs to the old state.
void Animator::Advance(float seconds) {
  EnsureBuilt();
  TryTransitions();
  if (!HasState()) return;
  // A negative step or speed counts as zero, so clips do not run backwards. At zero speed the
  // events at the entry time still fire.
  const double delta = std::max(0.0, static_cast<double>(seconds) * static_cast<double>(StateSpeed()));
  const double from = stateTime;
  const bool includeFrom = enteredThisStep;
  // Flag and clock are written before events run, because a handler may call Play, which sets both
  // again.
  enteredThisStep = false;
  stateTime = from + delta;
  if (const AnimationClip* clip = ClipOf(currentState); clip != nullptr && !clip->Events.empty()) {
    FireEvents(*clip, from, stateTime, includeFrom);
  }
}

void Animator::FireEvents(const AnimationClip& clip, double from, double to, bool includeFrom) {
  // Stops as soon as a handler changed the state or the clips: the rest belongs to a clip
  // that no longer plays.
  const std::uint64_t changesBefore = changes;
  VisitEventsBetween(clip, from, to, includeFrom, [&](const AnimationEvent& event) {
    Dispatch(event);
    return changes == changesBefore;
  });
}

void Animator::Dispatch(const AnimationEvent& event) {
  const bool handled = SendAnimationEvent(GetGameObject(), event);
  // Read before Invoke, since a listener may unsubscribe while it runs. Being heard by either
  // route is enough to avoid the warning, which is given once per function name.
  const bool listened = !OnAnimationEvent.Empty();
  OnAnimationEvent.Invoke(event);
  if (!handled && !listened) {
    WarnOnce("event", event.FunctionName, [&] {
      return "Animator of \"" + GetName() + "\": animation event \"" + event.FunctionName + "\" has no receiver";
    });
  }
}

void Animator::LateUpdate() {
  // Dropped before Advance, so data retired by an event handler during this Advance lasts until
  // the next LateUpdate.
  if (hasRetired) {
    retiredController = {};
    retiredOverride = {};
    hasRetired = false;
  }
  const Time& time = GetTime();
  Advance(updateMode == AnimatorUpdateMode::Normal ? time.DeltaTime() : time.UnscaledDeltaTime());
}

}  // namespace Engine
