/*
 * Builds sounds by adding decaying tones and noise bursts into a buffer of float samples, then
 * scaling the whole buffer to a chosen peak. Synthesize picks the recipe by clip name, and Add
 * registers callbacks that run it on demand. The recipes share no mutable state: each sizes its
 * own buffer first, the mixing functions add to what is already there so notes can overlap, and
 * scaling comes last.
 */
#include "Game/Audio/SoundContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Game::Audio {

namespace SoundSynthesis {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundContent::SampleRate;
// Every note fades out over its last few milliseconds, so no note ends on a click and the
// music loop's seam is silent.
constexpr double FadeOut = 0.005;

enum class Wave { Sine, Triangle };

// A recipe names only the fields it changes, and its designated initialisers have to follow this
// declaration order.
struct Tone {
  double Start = 0;      // seconds into the clip
  double Duration = 0;   // seconds
  double Frequency = 0;  // Hz at the start
  double Gain = 1;
  double Decay = 4;      // exponential decay per second
  double Attack = 0.004;
  double Glide = 1;      // frequency at the end / at the start
  double Overtone = 0;   // level of the octave above
  Wave Shape = Wave::Sine;
};

// Rounds to the nearest sample, so 0.40 s gives 8820 samples even if the product lands a hair
// below.
std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::lround(seconds * Rate)); }

// Twelve semitones double the frequency: note 69 is 440 Hz, note 81 is 880 Hz.
double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

double Shape(Wave wave, double phase) {
  const double sine = std::sin(phase);
  // The arcsine unbends the sine into straight ramps and 2 / Pi scales them to -1..1: a phase of
  // Pi / 4 gives 0.5.
  return wave == Wave::Sine ? sine : 2.0 / Pi * std::asin(sine);
}

void AddTone(std::vector<float>& out, const Tone& tone) {
  const std::size_t first = SampleCount(tone.Start);
  const std::size_t count = SampleCount(tone.Duration);
  // The count is a divisor below, so a note too short for one sample stops here.
  if (count == 0) return;
  // Decay and glide advance by a constant factor per sample: no exp or pow in the loop.
  const double decayStep = std::exp(-tone.Decay / Rate);
  // Multiplied in once per sample, this root adds up to the full Glide by the note's end: 140 Hz
  // with a Glide of 0.5 falls to about 70 Hz.
  const double glideStep = std::pow(tone.Glide, 1.0 / static_cast<double>(count));
  double decay = 1;
  double frequency = tone.Frequency;
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / Rate;
    // Accumulating the phase keeps the wave continuous while the frequency glides; frequency times
    // t would jump.
    phase += 2 * Pi * frequency / Rate;
    frequency *= glideStep;
    // The attack ramps up from zero, so a note starts without a click: with the default 0.004 s,
    // the level at 0.001 s is a quarter.
    double envelope = std::min(1.0, t / tone.Attack) * decay;
    decay *= decayStep;
    const double left = tone.Duration - t;
    if (left < FadeOut) envelope *= std::max(0.0, left / FadeOut);
    const double wave = Shape(tone.Shape, phase) + tone.Overtone * std::sin(2 * phase);
    out[first + i] += static_cast<float>(tone.Gain * envelope * wave);
  }
}

// A decaying noise burst through a one-pole low-pass (smoothing 0..1, higher is darker).
void AddNoise(std::vector<float>& out, double start, double duration, double gain, double decay, double smoothing) {
  std::uint32_t state = 0x9E3779B9u;  // fixed: the same burst on every run
  double filtered = 0;
  const std::size_t first = SampleCount(start);
  const std::size_t count = SampleCount(duration);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    // A xorshift step: a nonzero state never turns into zero, so the noise cannot get stuck.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the state to about -1..1: the largest value, 4294967295, divides to 2 and ends at 1.
    const double white = static_cast<double>(state) / 2147483647.5 - 1.0;
    filtered = smoothing * filtered + (1 - smoothing) * white;
    const double t = static_cast<double>(i) / Rate;
    double envelope = std::exp(-decay * t);
    const double left = duration - t;
    if (left < FadeOut) envelope *= std::max(0.0, left / FadeOut);
    out[first + i] += static_cast<float>(gain * envelope * filtered);
  }
}

// Brings the loudest sample of either sign to the peak, so the gains inside a recipe set only the
// balance between its parts.
void Normalize(std::vector<float>& samples, float peak) {
  float highest = 0;
  for (const float sample : samples) highest = std::max(highest, std::abs(sample));
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (highest <= 0) return;
  const float scale = peak / highest;
  for (float& sample : samples) sample *= scale;
}

std::vector<float> Click() {
  std::vector<float> out(SampleCount(0.05));
  AddTone(out, {.Duration = 0.05, .Frequency = 2200, .Gain = 0.6, .Decay = 90, .Attack = 0.001});
  AddNoise(out, 0, 0.012, 0.3, 300, 0.2);
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> Merge() {
  std::vector<float> out(SampleCount(0.40));
  AddTone(out, {.Duration = 0.24, .Frequency = NoteFrequency(84), .Gain = 0.5, .Decay = 10, .Overtone = 0.3});
  // Starts while the first tone still sounds, and ends at 0.12 + 0.28 = 0.40 s, exactly the clip's
  // length.
  AddTone(out, {.Start = 0.12, .Duration = 0.28, .Frequency = NoteFrequency(91), .Gain = 0.6, .Decay = 9,
                .Overtone = 0.3});
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Hit() {
  std::vector<float> out(SampleCount(0.20));
  AddTone(out, {.Duration = 0.20, .Frequency = 140, .Gain = 0.9, .Decay = 18, .Attack = 0.002, .Glide = 0.5});
  AddNoise(out, 0, 0.12, 0.5, 30, 0.3);
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Win() {
  std::vector<float> out(SampleCount(1.20));
  constexpr std::array notes{72, 76, 79, 84};
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    const double start = 0.12 * static_cast<double>(i);
    // Notes start 0.12 s apart but last 0.3 s, so they overlap; the last starts at 0.36 s and gets
    // the remaining 0.84 s.
    AddTone(out, {.Start = start, .Duration = last ? 1.20 - start : 0.3, .Frequency = NoteFrequency(notes[i]),
                  .Gain = 0.5, .Decay = last ? 2.5 : 3, .Overtone = 0.2, .Shape = Wave::Triangle});
  }
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Defeat() {
  std::vector<float> out(SampleCount(1.30));
  AddTone(out, {.Duration = 0.40, .Frequency = NoteFrequency(67), .Gain = 0.5, .Decay = 2, .Shape = Wave::Triangle});
  AddTone(out, {.Start = 0.35, .Duration = 0.40, .Frequency = NoteFrequency(63), .Gain = 0.5, .Decay = 2,
                .Shape = Wave::Triangle});
  AddTone(out, {.Start = 0.70, .Duration = 0.60, .Frequency = NoteFrequency(60), .Gain = 0.55, .Decay = 2,
                .Glide = 0.97, .Shape = Wave::Triangle});
  Normalize(out, 0.8f);
  return out;
}

std::vector<float> Music() {
  constexpr double Beat = 0.6;  // 100 beats a minute
  struct Chord {
    int Bass;
    std::array<int, 3> Notes;
  };
  constexpr std::array chords{Chord{48, {60, 64, 67}}, Chord{45, {57, 60, 64}}, Chord{41, {53, 57, 60}},
                              Chord{43, {55, 59, 62}}};
  constexpr std::array arpeggio{0, 1, 2, 1, 0, 1, 2, 1};
  std::vector<float> out(SampleCount(Beat * 4 * chords.size()));
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const Chord& chord = chords[bar];
    for (int beat = 0; beat < 4; ++beat) {
      // Bar 1, beat 2 starts at (4 + 2) * 0.6 = 3.6 s. The 0.05 s gap ends the last bass note at
      // 9.55 s, before the clip's end.
      AddTone(out, {.Start = (static_cast<double>(bar) * 4 + beat) * Beat, .Duration = Beat - 0.05,
                    .Frequency = NoteFrequency(chord.Bass), .Gain = 0.35, .Decay = 3, .Attack = 0.01});
    }
    for (std::size_t step = 0; step < arpeggio.size(); ++step) {
      const int note = chord.Notes[static_cast<std::size_t>(arpeggio[step])] + 12;
      // Eight half-beat steps fill a bar: bar 1, step 3 starts at 11 * 0.3 = 3.3 s. The last note
      // ends at 9.58 s, inside the 9.6 s loop.
      AddTone(out, {.Start = (static_cast<double>(bar) * 8 + static_cast<double>(step)) * Beat / 2,
                    .Duration = Beat / 2 - 0.02, .Frequency = NoteFrequency(note), .Gain = 0.15, .Decay = 6,
                    .Shape = Wave::Triangle});
    }
  }
  Normalize(out, 0.6f);
  return out;
}

}  // namespace SoundSynthesis

Engine::GeneratedAudio SoundContent::Synthesize(std::string_view name) {
  Engine::GeneratedAudio audio;
  audio.SampleRate = SampleRate;
  // Unqualified names here are the class's string constants; the functions of the same names need
  // the SoundSynthesis qualifier.
  if (name == Click) {
    audio.Samples = SoundSynthesis::Click();
  } else if (name == Merge) {
    audio.Samples = SoundSynthesis::Merge();
  } else if (name == Hit) {
    audio.Samples = SoundSynthesis::Hit();
  } else if (name == Win) {
    audio.Samples = SoundSynthesis::Win();
  } else if (name == Defeat) {
    audio.Samples = SoundSynthesis::Defeat();
  } else if (name == Music) {
    audio.Samples = SoundSynthesis::Music();
  }
  return audio;
}

void SoundContent::Add(Engine::GeneratedAudioClips& clips) {
  for (const std::string_view name : Names()) {
    // The captured view points at a string literal, so it stays valid after the list from Names()
    // is gone.
    clips.Add(std::string(name), [name] { return Synthesize(name); });
  }
}

}  // namespace Game::Audio
