/*
 * Clicks a button in a headless application and counts the sounds that the silent audio backend
 * was asked to start. The fixture builds the canvas and the button; each test adds the audio
 * sources and the sound itself, then steps a frame before the first click.
 */
#include <gtest/gtest.h>

#include "Core/UI/ButtonPlus.h"
#include "Engine/Audio/AudioSource.h"
#include "Game/Common/UI/ButtonSound.h"
#include "Game/Common/UI/GameUIFixture.h"

namespace {

using Game::Common::UI::ButtonSound;

class ButtonSoundTest : public GameUITesting::GameUIFixture {
 protected:
  ButtonSoundTest() : canvas(MakeCanvas("Canvas")) {
    auto& image = MakeImage(canvas.GetGameObject(), "Play", {200, 80});
    button = &image.GetGameObject().AddComponent<Core::UI::ButtonPlus>();
  }
  Engine::AudioSource& AddSource(Engine::GameObject& object) {
    auto& source = object.AddComponent<Engine::AudioSource>();
    // Play on awake is off so that a started sound can only come from a click.
    source.SetPlayOnAwake(false);
    return source;
  }
  ButtonSound& AddSound() {
    auto& sound = button->GetGameObject().AddComponent<ButtonSound>();
    sound.SetClip({"click", 0.2f});
    return sound;
  }

  Engine::UI::Canvas& canvas;
  Core::UI::ButtonPlus* button = nullptr;
};

TEST_F(ButtonSoundTest, EveryClickPlaysTheClipThroughTheSourceOnItsObject) {
  AddSource(button->GetGameObject());
  AddSound();
  Step();
  ClickAt(Centre);
  ClickAt(Centre);
  EXPECT_EQ(Audio().StartedCount(), 2);
  EXPECT_EQ(Audio().PlayingCount("click"), 2) << "one-shots overlap";
}

TEST_F(ButtonSoundTest, ASharedSourceComesFirst) {
  // The button carries a source of its own here, so the shared one has to win over it and not just
  // fill a gap.
  Engine::AudioSource& own = AddSource(button->GetGameObject());
  Engine::AudioSource& shared = AddSource(Make("UISounds"));
  AddSound().SetAudioSource(&shared);
  Step();
  ClickAt(Centre);
  EXPECT_TRUE(shared.IsPlaying());
  EXPECT_FALSE(own.IsPlaying());
}

TEST_F(ButtonSoundTest, NoClickNoSound) {
  AddSource(button->GetGameObject());
  ButtonSound& sound = AddSound();
  Step();
  button->SetInteractable(false);
  ClickAt(Centre);
  EXPECT_EQ(Audio().StartedCount(), 0) << "a refused click is not a click";

  // The button is made clickable again first, so silence now can only come from the destroyed
  // sound.
  button->SetInteractable(true);
  Engine::Object::Destroy(&sound);
  Step();
  ClickAt(Centre);
  EXPECT_EQ(Audio().StartedCount(), 0) << "a destroyed sound stopped listening";
  EXPECT_EQ(button->onClick.Count(), 0);
}

TEST_F(ButtonSoundTest, WithoutASourceItWarnsAndStaysSilent) {
  AddSound();
  Step();
  // Opened after the first Step, so the single warning counted below belongs to the click.
  TestSupport::LogCapture log(app.GetLogger());
  ClickAt(Centre);
  EXPECT_EQ(Audio().StartedCount(), 0);
  ASSERT_EQ(log.Warnings().size(), 1u);
  EXPECT_NE(log.Warnings()[0].find("click"), std::string::npos) << log.Warnings()[0];
}

}  // namespace
