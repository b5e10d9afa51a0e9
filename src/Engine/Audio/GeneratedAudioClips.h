#pragma once
// Clips whose samples are made in code instead of read from <content>/audio, so the game has
// sound without shipping sound files. The game adds a generator per clip name at start-up;
// a backend that plays real sound asks here for a clip that has no file. A generator runs the
// first time its clip is asked for and its samples are kept, so a headless run (whose silent
// backend never asks) pays nothing for synthesis.
//
// One registry per application: app.Services().Get<GeneratedAudioClips>().

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct GeneratedAudio {
  std::vector<float> Samples;  // mono, -1..1
  int SampleRate = 0;

  float Seconds() const { return SampleRate > 0 ? static_cast<float>(Samples.size()) / SampleRate : 0.0f; }
};

class GeneratedAudioClips {
 public:
  using Generator = std::function<GeneratedAudio()>;

  // A later generator of the same name replaces the earlier one (and its samples).
  void Add(std::string name, Generator generate);
  bool Contains(std::string_view name) const { return entries.find(name) != entries.end(); }
  // The clip's samples, generated on first use; null for an unknown name or a generator that
  // made nothing usable (no samples or no rate).
  const GeneratedAudio* Find(std::string_view name);
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Generator Generate;
    GeneratedAudio Audio;
    bool Generated = false;
  };
  std::map<std::string, Entry, std::less<>> entries;
};

}  // namespace Engine
