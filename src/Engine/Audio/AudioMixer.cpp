/*
 * Turns authored groups and snapshots into live volumes. EnsureBuilt fills one state entry per
 * group, by index, and the calls that read or change volumes run it first, so they work even
 * before Awake. TransitionToSnapshots sets where each group starts and ends, and Update moves
 * Current between the two through Advance. An exposed value lies over Current without stopping it,
 * and GroupGain multiplies the result up the chain of parents.
 */
#include "Engine/Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Time/Time.h"

namespace Engine {

float DecibelsToLinear(float decibels) {
  // Written as a negated comparison so that NaN also ends up silent. Above the floor, -20 dB gives
  // 10^(-20/20) = 0.1.
  if (!(decibels > AudioMixer::SilentDecibels)) return 0;
  return std::pow(10.0f, decibels / 20.0f);
}

float LinearToDecibels(float gain) {
  // Zero has no finite logarithm, so it takes the floor here, as do negative gains and NaN. A gain
  // of 0.5 gives about -6 dB.
  if (!(gain > 0)) return AudioMixer::SilentDecibels;
  return std::max(AudioMixer::SilentDecibels, 20.0f * std::log10(gain));
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  AudioMixer* mixer = Mixer.Get();
  if (mixer == nullptr) return;
  const float weight = 1;
  mixer->TransitionToSnapshots(std::span<const AudioMixerSnapshot>(this, 1), std::span<const float>(&weight, 1),
                               seconds);
}

void AudioMixer::Awake() { EnsureBuilt(); }

void AudioMixer::EnsureBuilt() {
  if (built) return;
  // Set before the work, so the early return below still leaves the mixer built: the groups then
  // keep their authored volumes and the warnings are not repeated on each call.
  built = true;
  state.assign(groups.size(), GroupState{});
  for (std::size_t i = 0; i < groups.size(); ++i) {
    state[i].Current = state[i].From = state[i].Target = groups[i].Volume;
    if (!groups[i].Parent.empty()) {
      state[i].Parent = FindGroupIndex(groups[i].Parent);
      // Catches unknown names and a group that is its own parent. Longer cycles pass, which is why
      // GroupGain limits its steps.
      if (state[i].Parent < 0 || state[i].Parent == static_cast<int>(i)) {
        GetLogger().LogWarning("AudioMixer \"" + GetName() + "\": group \"" + groups[i].Name +
                                   "\" has unknown parent \"" + groups[i].Parent + "\"",
                               this);
        state[i].Parent = -1;
      }
    }
  }
  if (!startSnapshot.empty()) {
    const int snapshot = FindSnapshotIndex(startSnapshot);
    if (snapshot < 0) {
      GetLogger().LogWarning("AudioMixer \"" + GetName() + "\": unknown start snapshot \"" + startSnapshot + "\"",
                             this);
      return;
    }
    for (std::size_t g = 0; g < state.size(); ++g) {
      state[g].Current = state[g].From = state[g].Target = SnapshotVolume(static_cast<std::size_t>(snapshot), g);
    }
  }
}

int AudioMixer::FindGroupIndex(std::string_view groupName) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].Name == groupName) return static_cast<int>(i);
  }
  return -1;
}

int AudioMixer::FindSnapshotIndex(std::string_view snapshotName) const {
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    if (snapshots[i].Name == snapshotName) return static_cast<int>(i);
  }
  return -1;
}

int AudioMixer::FindExposedGroup(std::string_view parameterName) const {
  for (const AudioMixerExposedParameter& parameter : exposedParameters) {
    // The first parameter of that name decides. If its group does not exist the result is -1, the
    // same as for an unknown parameter.
    if (parameter.Name == parameterName) return FindGroupIndex(parameter.Group);
  }
  return -1;
}

float AudioMixer::SnapshotVolume(std::size_t snapshot, std::size_t group) const {
  for (const AudioMixerSnapshotVolume& volume : snapshots[snapshot].Volumes) {
    if (volume.Group == groups[group].Name) return volume.Volume;
  }
  return groups[group].Volume;
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view groupName) {
  if (FindGroupIndex(groupName) < 0) return {};
  return AudioMixerGroup{this, std::string(groupName)};
}

AudioMixerSnapshot AudioMixer::FindSnapshot(std::string_view snapshotName) {
  if (FindSnapshotIndex(snapshotName) < 0) return {};
  return AudioMixerSnapshot{this, std::string(snapshotName)};
}

void AudioMixer::TransitionToSnapshots(std::span<const AudioMixerSnapshot> targets, std::span<const float> weights,
                                       float seconds) {
  EnsureBuilt();
  const std::size_t count = std::min(targets.size(), weights.size());
  // Weighted sums per group, over the snapshots that belong here.
  double totalWeight = 0;
  // From serves as the accumulator of the weighted sum here. Current stays untouched meanwhile, so
  // From can be set from it again afterwards.
  for (GroupState& group : state) group.From = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const AudioMixerSnapshot& target = targets[i];
    // The owner is compared before the name, because another mixer may have a snapshot of the same
    // name.
    const int snapshot = target.Mixer.Get() == this ? FindSnapshotIndex(target.Name) : -1;
    if (snapshot < 0) {
      GetLogger().LogWarning("AudioMixer \"" + GetName() + "\": no snapshot \"" + target.Name + "\" of this mixer",
                             this);
      continue;
    }
    const float weight = weights[i];
    if (!(weight > 0)) continue;
    totalWeight += weight;
    for (std::size_t g = 0; g < state.size(); ++g) {
      state[g].From += weight * SnapshotVolume(static_cast<std::size_t>(snapshot), g);
    }
  }
  if (!(totalWeight > 0)) {
    for (GroupState& group : state) group.From = group.Current;
    return;
  }
  for (GroupState& group : state) {
    // The mean is taken in decibels, not in gain: volumes of 0 and -80 with weights 1 and 3 give
    // -240 / 4 = -60 dB.
    group.Target = static_cast<float>(group.From / totalWeight);
    // Starting from the present volume lets a new transition take over in the middle of a running
    // one without a jump.
    group.From = group.Current;
  }
  if (!(seconds > 0)) {
    for (GroupState& group : state) group.Current = group.Target;
    transitioning = false;
    return;
  }
  elapsed = 0;
  length = seconds;
  transitioning = true;
  // Remembers the frame of the request so that Update can skip it; otherwise time from before the
  // request would count towards the blend.
  transitionFrame = GetApplication().Loop().InFrame() ? GetTime().FrameCount() : -1;
}

void AudioMixer::Advance(double seconds) {
  elapsed += seconds;
  // The division relies on length being positive, which holds because only the branch for seconds
  // above 0 sets transitioning. Going from 0 to -80 dB over 2 seconds, progress after 0.5 seconds
  // is 0.25 and the volume -20 dB.
  const double progress = std::min(1.0, elapsed / length);
  for (GroupState& group : state) {
    group.Current =
        progress >= 1.0 ? group.Target : group.From + static_cast<float>((group.Target - group.From) * progress);
  }
  if (progress >= 1.0) transitioning = false;
}

void AudioMixer::Update() {
  if (!transitioning) return;
  const Time& time = GetTime();
  if (time.FrameCount() == transitionFrame) return;
  Advance(updateMode == AudioMixerUpdateMode::Normal ? time.DeltaTime() : time.UnscaledDeltaTime());
}

bool AudioMixer::SetFloat(std::string_view parameterName, float decibels) {
  EnsureBuilt();
  const int group = FindExposedGroup(parameterName);
  if (group < 0) return false;
  // Current keeps following the snapshots underneath, so after ClearFloat the group takes the
  // volume they have reached by then, not the one it had when the parameter was set.
  state[static_cast<std::size_t>(group)].IsExposed = true;
  state[static_cast<std::size_t>(group)].Exposed = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameterName, float& decibels) {
  EnsureBuilt();
  const int group = FindExposedGroup(parameterName);
  if (group < 0) return false;
  const GroupState& found = state[static_cast<std::size_t>(group)];
  decibels = found.IsExposed ? found.Exposed : found.Current;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameterName) {
  EnsureBuilt();
  const int group = FindExposedGroup(parameterName);
  if (group < 0) return false;
  state[static_cast<std::size_t>(group)].IsExposed = false;
  return true;
}

float AudioMixer::GroupVolume(std::string_view groupName) {
  EnsureBuilt();
  const int group = FindGroupIndex(groupName);
  if (group < 0) return SilentDecibels;
  const GroupState& found = state[static_cast<std::size_t>(group)];
  return found.IsExposed ? found.Exposed : found.Current;
}

float AudioMixer::GroupGain(std::string_view groupName) {
  EnsureBuilt();
  int group = FindGroupIndex(groupName);
  if (group < 0) return 1;
  // Multiplying gains equals adding decibels: a group at -20 dB under a parent at -20 dB gets 0.1
  // × 0.1 = 0.01. One silent ancestor silences the whole chain.
  float gain = 1;
  // Bounded by the group count, so a parent cycle in the data cannot hang the frame.
  for (std::size_t steps = 0; group >= 0 && steps < state.size(); ++steps) {
    const GroupState& found = state[static_cast<std::size_t>(group)];
    gain *= DecibelsToLinear(found.IsExposed ? found.Exposed : found.Current);
    group = found.Parent;
  }
  return gain;
}

}  // namespace Engine
