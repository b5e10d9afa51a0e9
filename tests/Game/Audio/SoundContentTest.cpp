/*
 * Checks the game's synthesised sounds for length, loudness, repeatability and a quiet loop seam,
 * and then checks that the shipped audio template agrees with them. The first two tests call the
 * synthesis directly. The last one starts an application on the shipped content and goes through
 * its clip registry, as a lookup by name in the game would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Application.h"
#include "Engine/Audio/GeneratedAudioClips.h"
#include "Game/Audio/SoundContent.h"
#include "Game/GameComponents.h"
#include "Support/SceneFixture.h"

namespace SoundContentTests {

namespace fs = std::filesystem;
using Game::Audio::SoundContent;

const fs::path ShippedContent = fs::path(MERGECAMP_SOURCE_DIR) / "data";

TEST(SoundContent, EveryClipIsAudibleInRangeAndTheSameOnEveryRun) {
  struct Case {
    std::string_view Name;
    float Seconds;
  };
  const Case cases[] = {{SoundContent::Click, 0.05f}, {SoundContent::Merge, 0.40f}, {SoundContent::Hit, 0.20f},
                        {SoundContent::Win, 1.20f},   {SoundContent::Defeat, 1.30f}, {SoundContent::Music, 9.60f}};
  // A sound added to the list of names without a row here fails at this count, so none goes
  // untested.
  ASSERT_EQ(std::size(cases), SoundContent::Names().size());
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.Name));
    const Engine::GeneratedAudio audio = SoundContent::Synthesize(test.Name);
    EXPECT_EQ(audio.SampleRate, SoundContent::SampleRate);
    EXPECT_NEAR(audio.Seconds(), test.Seconds, 1e-4);
    float peak = 0;
    for (const float sample : audio.Samples) peak = std::max(peak, std::abs(sample));
    // The peak has to lie between 0.5 and 0.8: clearly audible, yet with headroom below full
    // scale. The tiny allowance absorbs float rounding.
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.8f + 1e-6f);
    // Compares sample by sample without tolerance, so noise from an unseeded generator would fail.
    EXPECT_EQ(audio.Samples, SoundContent::Synthesize(test.Name).Samples);
  }
  EXPECT_TRUE(SoundContent::Synthesize("no_such_sound").Samples.empty());
}

// The loop's seam: it ends and starts in silence, so no click is heard where it wraps.
TEST(SoundContent, MusicLoopsWithoutAClick) {
  const Engine::GeneratedAudio music = SoundContent::Synthesize(SoundContent::Music);
  // Also keeps front() and back() below from being called on an empty vector.
  ASSERT_GT(music.Samples.size(), 100u);
  EXPECT_LT(std::abs(music.Samples.front()), 0.01f);
  EXPECT_LT(std::abs(music.Samples.back()), 0.01f);
}

// The game registers every sound (without making any yet), and the music the shipped audio
// template loops is one of them, authored with the length the synthesis makes: the engine times
// a source by that length.
TEST(SoundContent, TheShippedMusicIsGeneratedWithItsAuthoredLength) {
  TestSupport::TempDir data;
  Engine::Application app(TestSupport::SettingsFor(ShippedContent, data.Path()));
  Game::RegisterGameTypes(app);
  Engine::GeneratedAudioClips& clips = app.Services().Get<Engine::GeneratedAudioClips>();
  for (const std::string_view name : SoundContent::Names()) EXPECT_TRUE(clips.Contains(name)) << name;

  std::ifstream in(ShippedContent / "templates" / "Audio" / "AudioController.json");
  // The last two arguments make bad JSON throw and let the file contain comments.
  const auto document = nlohmann::json::parse(in, nullptr, true, true);
  // Points into the parsed document, which has to stay alive while it is used.
  const nlohmann::json* controller = nullptr;
  for (const auto& component : document.at("components")) {
    if (component.at("type") == "AudioController") controller = &component;
  }
  ASSERT_NE(controller, nullptr);
  const auto& clip = controller->at("globalSounds").at(0).at("clip");
  const std::string name = clip.at("name");
  const Engine::GeneratedAudio* music = clips.Find(name);
  ASSERT_NE(music, nullptr) << name;
  EXPECT_NEAR(clip.at("length").get<float>(), music->Seconds(), 1e-4);
}

}  // namespace SoundContentTests
