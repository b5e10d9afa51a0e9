#pragma once
// Mixer groups with volumes in decibels, snapshots of those volumes, weighted blends of
// snapshots over time, and exposed parameters that take one group's volume out of the
// snapshots' hands. Sources send their output to a group (AudioSource::outputAudioMixerGroup)
// and are heard at their own volume × the linear gain of the group and its parents.
//
//   {"type": "AudioMixer",
//    "groups": [{"name": "Master"}, {"name": "Sound", "parent": "Master"},
//               {"name": "Music", "parent": "Master"}],
//    "snapshots": [{"name": "All"},
//                  {"name": "Mute", "volumes": [{"group": "Master", "volume": -80}]}],
//    "exposedParameters": [{"name": "MusicVolume", "group": "Music"}],
//    "startSnapshot": "All"}
//
// A snapshot gives each group the volume it lists, or the group's own authored volume.
// TransitionToSnapshots blends the snapshots' volumes by weight (normalised, in decibels) and
// moves every group there linearly in decibels over the given seconds, advancing in Update
// with scaled time (unscaled with UnscaledTime); a transition asked for during a frame starts
// counting with the next frame, and one of 0 seconds applies at once. -80 dB and below is
// silence.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class AudioMixer;

// Linear gain of a volume in decibels; -80 dB and below is 0.
float DecibelsToLinear(float decibels);
// Decibels of a linear gain; 0 and below is -80 dB.
float LinearToDecibels(float gain);

// A group of a mixer, as fields name it: {"mixer": "Audio:AudioMixer", "name": "Sound"}.
struct AudioMixerGroup {
  Ref<AudioMixer> Mixer;
  std::string Name;

  bool IsSet() const { return Mixer.IsAlive() && !Name.empty(); }

  static constexpr auto Fields() {
    return std::tuple{Field("mixer", &AudioMixerGroup::Mixer), Field("name", &AudioMixerGroup::Name)};
  }
};

// A snapshot of a mixer, named the same way.
struct AudioMixerSnapshot {
  Ref<AudioMixer> Mixer;
  std::string Name;

  bool IsSet() const { return Mixer.IsAlive() && !Name.empty(); }
  // Moves its mixer fully to this snapshot over seconds.
  void TransitionTo(float seconds) const;

  static constexpr auto Fields() {
    return std::tuple{Field("mixer", &AudioMixerSnapshot::Mixer), Field("name", &AudioMixerSnapshot::Name)};
  }
};

struct AudioMixerGroupSettings {
  std::string Name;
  std::string Parent;  // empty: a top group
  float Volume = 0;    // dB

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AudioMixerGroupSettings::Name), Field("parent", &AudioMixerGroupSettings::Parent),
                      Field("volume", &AudioMixerGroupSettings::Volume)};
  }
};

struct AudioMixerSnapshotVolume {
  std::string Group;
  float Volume = 0;  // dB

  static constexpr auto Fields() {
    return std::tuple{Field("group", &AudioMixerSnapshotVolume::Group),
                      Field("volume", &AudioMixerSnapshotVolume::Volume)};
  }
};

struct AudioMixerSnapshotSettings {
  std::string Name;
  std::vector<AudioMixerSnapshotVolume> Volumes;

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AudioMixerSnapshotSettings::Name),
                      Field("volumes", &AudioMixerSnapshotSettings::Volumes)};
  }
};

struct AudioMixerExposedParameter {
  std::string Name;
  std::string Group;  // whose volume it sets

  static constexpr auto Fields() {
    return std::tuple{Field("name", &AudioMixerExposedParameter::Name),
                      Field("group", &AudioMixerExposedParameter::Group)};
  }
};

enum class AudioMixerUpdateMode { Normal, UnscaledTime };

constexpr auto EnumEntries(AudioMixerUpdateMode) {
  return std::array{EnumEntry{"Normal", AudioMixerUpdateMode::Normal},
                    EnumEntry{"UnscaledTime", AudioMixerUpdateMode::UnscaledTime}};
}

class AudioMixer final : public Component {
 public:
  static constexpr float SilentDecibels = -80;

  static constexpr auto Fields() {
    return std::tuple{Field("groups", &AudioMixer::groups), Field("snapshots", &AudioMixer::snapshots),
                      Field("exposedParameters", &AudioMixer::exposedParameters),
                      Field("startSnapshot", &AudioMixer::startSnapshot), Field("updateMode", &AudioMixer::updateMode)};
  }

  // Handles to a group or snapshot of this mixer; not set (IsSet false) when it has none of
  // that name.
  AudioMixerGroup FindGroup(std::string_view groupName);
  AudioMixerSnapshot FindSnapshot(std::string_view snapshotName);

  // Blends snapshots of this mixer by weight (see the header comment). Snapshots of other
  // mixers or unknown names are skipped with a warning; extra weights or snapshots without a
  // weight are ignored; when no weight is positive nothing changes.
  void TransitionToSnapshots(std::span<const AudioMixerSnapshot> targets, std::span<const float> weights,
                             float seconds);
  bool IsTransitioning() const { return transitioning; }

  // Exposed parameters: setting one fixes its group's volume (dB) until it is cleared, which
  // hands the group back to the snapshots. False for an unknown name.
  bool SetFloat(std::string_view parameterName, float decibels);
  bool GetFloat(std::string_view parameterName, float& decibels);
  bool ClearFloat(std::string_view parameterName);

  // A group's current volume in dB (its own, not its parents'); SilentDecibels when unknown.
  float GroupVolume(std::string_view groupName);
  // The linear gain a source sending to the group gets: the group's and its parents' volumes.
  // 1 for an unknown group.
  float GroupGain(std::string_view groupName);

  std::span<const AudioMixerGroupSettings> Groups() const { return groups; }
  std::span<const AudioMixerSnapshotSettings> Snapshots() const { return snapshots; }
  AudioMixerUpdateMode UpdateMode() const { return updateMode; }
  void SetUpdateMode(AudioMixerUpdateMode value) { updateMode = value; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct GroupState {
    float Current = 0;
    float From = 0;
    float Target = 0;
    float Exposed = 0;
    bool IsExposed = false;
    int Parent = -1;
  };

  void EnsureBuilt();
  int FindGroupIndex(std::string_view groupName) const;
  int FindSnapshotIndex(std::string_view snapshotName) const;
  int FindExposedGroup(std::string_view parameterName) const;
  float SnapshotVolume(std::size_t snapshot, std::size_t group) const;
  void Advance(double seconds);

  std::vector<AudioMixerGroupSettings> groups;
  std::vector<AudioMixerSnapshotSettings> snapshots;
  std::vector<AudioMixerExposedParameter> exposedParameters;
  std::string startSnapshot;
  AudioMixerUpdateMode updateMode = AudioMixerUpdateMode::Normal;

  std::vector<GroupState> state;  // parallel to groups
  double elapsed = 0;
  double length = 0;
  std::int64_t transitionFrame = -1;
  bool transitioning = false;
  bool built = false;
};

}  // namespace Engine
