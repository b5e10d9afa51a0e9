/*
 * Keeps named sound generators and, on lookup, runs the one asked for, holding its result for
 * later lookups.
 */
#include "Engine/Audio/GeneratedAudioClips.h"

#include <utility>

namespace Engine {

void GeneratedAudioClips::Add(std::string name, Generator generate) {
  entries.insert_or_assign(std::move(name), Entry{std::move(generate), {}, false});
}

const GeneratedAudio* GeneratedAudioClips::Find(std::string_view name) {
  const auto found = entries.find(name);
  if (found == entries.end()) return nullptr;
  Entry& entry = found->second;
  if (!entry.Generated) {
    // Marked before the call, so a generator that returns nothing usable is not run again on each
    // lookup; adding the name anew resets this.
    entry.Generated = true;
    if (entry.Generate) entry.Audio = entry.Generate();
  }
  if (entry.Audio.Samples.empty() || entry.Audio.SampleRate <= 0) return nullptr;
  return &entry.Audio;
}

std::vector<std::string> GeneratedAudioClips::Names() const {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& [name, entry] : entries) names.push_back(name);
  return names;
}

}  // namespace Engine
