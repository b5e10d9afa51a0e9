#pragma once
// The game's sounds, made in code so the game is not silent without shipping sound files:
// short effects (a UI click, a merge chime, a hit, a win fanfare, a defeat phrase) and a
// looping music phrase. Every clip is synthesised the same way on every run (no random
// seed, no clock), so a clip's length is known in advance and authored data can state it.
//
// Add(clips) registers a generator per clip name with the application's generated clips; the
// window's sound backend makes a clip the first time one of these names plays and no file
// <content>/audio/<name>.wav or .ogg replaces it. Headless runs never synthesise anything.
//
// Clip (name)   seconds  what it is
// ui_click      0.05     a soft tick for buttons and toggles
// merge         0.40     two rising bell tones
// hit           0.20     a thump with a noise burst
// win           1.20     an arpeggio up to the octave, last note held
// defeat        1.30     three falling notes
// music_loop    9.60     4 bars at 100 beats a minute (C, A minor, F, G), loops seamlessly

#include <string_view>
#include <vector>

#include "Engine/Audio/GeneratedAudioClips.h"

namespace Game::Audio {

class SoundContent {
 public:
  static constexpr int SampleRate = 22050;

  static constexpr std::string_view Click = "ui_click";
  static constexpr std::string_view Merge = "merge";
  static constexpr std::string_view Hit = "hit";
  static constexpr std::string_view Win = "win";
  static constexpr std::string_view Defeat = "defeat";
  static constexpr std::string_view Music = "music_loop";

  static std::vector<std::string_view> Names() { return {Click, Merge, Hit, Win, Defeat, Music}; }

  static void Add(Engine::GeneratedAudioClips& clips);
  // The samples of one of the names above; empty for any other name.
  static Engine::GeneratedAudio Synthesize(std::string_view name);
};

}  // namespace Game::Audio
