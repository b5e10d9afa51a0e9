/*
 * Checks how a wave panel turns the current wave into a line width and a row of marks. Make sets
 * the fake battle's wave count and wave, builds the panel around one template mark and runs a
 * frame; the tests then read the line and the marks. Later changes reach the panel through the
 * wave's change event, which it must leave again when destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/UI/ToolkitFixture.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Battle/UI/FakeWaves.h"
#include "Game/Battle/UI/WavePanel.h"

namespace WavePanelTests {

using Game::Battle::UI::WavePanel;

constexpr float LineWidth = 240;

// A wave panel as the HUD authors it: a line 240 wide and one template mark in a container,
// wired to a hand-driven battle.
// The battle outlives the application, so the components' teardown still finds its events.
class WavePanelTest : protected BattleHudTesting::FakeWavesHolder, public ToolkitTesting::ToolkitFixture {
 protected:
  // The object stays inactive until the battle and the parts are assigned, so the panel first runs
  // with all of them in place.
  WavePanel& Make(int wavesCount, int wave) {
    waves.wavesCount = wavesCount;
    waves.wave.SetValue(wave);
    Engine::GameObject& panelObject = MakeElement(canvas.GetGameObject(), "Wave Panel", {300, 40}).GetGameObject();
    panelObject.SetActive(false);
    line = &MakeElement(panelObject, "Line", {LineWidth, 8});
    container = &MakeElement(panelObject, "Marks", {LineWidth, 20});
    mark = &MakeImage(container->GetGameObject(), "Mark", {20, 20});
    panel = &panelObject.AddComponent<WavePanel>();
    panel->Construct(&waves);
    panel->AssignParts(line, mark, &container->GetTransform());
    panelObject.SetActive(true);
    Step();
    return *panel;
  }
  // Tells passed waves by sprite name, the one thing in which the marks are compared here.
  int SuccessMarks() const {
    int count = 0;
    for (const Engine::UI::Image* image : panel->WaveMarks()) count += image->Sprite() == "wave_mark_success" ? 1 : 0;
    return count;
  }
  float Width() const { return line->SizeDelta().x; }

  Engine::UI::RectTransform* line = nullptr;
  Engine::UI::RectTransform* container = nullptr;
  Engine::UI::Image* mark = nullptr;
  WavePanel* panel = nullptr;
};

TEST_F(WavePanelTest, MarksAndLineFollowTheWave) {
  struct Case {
    int wavesCount;
    int wave;
    std::size_t marks;
    float width;
    int success;
  };
  // There is one mark fewer than waves, but at least one. The width is LineWidth * (wave - 1) /
  // (waves - 1), so wave 3 of 5 gives 240 * 2 / 4 = 120, and wave 0 gives 0 instead of a negative
  // width. Successes stop at the number of marks: wave 5 of 5 lights 4.
  const Case cases[] = {
      {5, 0, 4, 0, 0},
      {5, 1, 4, 0, 1},
      {5, 3, 4, LineWidth * 2 / 4, 3},
      {5, 5, 4, LineWidth, 4},
      {2, 1, 1, 0, 1},
      {2, 2, 1, LineWidth, 1},
      // One wave: a single mark and a line one unit wide whatever the wave.
      {1, 0, 1, 1, 0},
      {1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wavesCount) + " waves at wave " + std::to_string(c.wave));
    Make(c.wavesCount, c.wave);
    EXPECT_EQ(panel->WaveMarks().size(), c.marks);
    // The template is itself one of the marks, so the container holds no extra child.
    EXPECT_EQ(container->GetTransform().ChildCount(), c.marks);
    EXPECT_FLOAT_EQ(Width(), c.width);
    EXPECT_EQ(SuccessMarks(), c.success);
    // The old panel has to go before the next case sets the shared wave, or it would still follow
    // it.
    Engine::Object::Destroy(&panel->GetGameObject());
    Step();
  }
}

TEST_F(WavePanelTest, ALaterWaveMovesLineAndMarksOn) {
  Make(5, 0);
  EXPECT_EQ(SuccessMarks(), 0);
  // No frame is run after this: the panel reacts within the change event. Wave 2 of 5 gives 240 *
  // 1 / 4 = 60.
  waves.wave.SetValue(2);
  EXPECT_FLOAT_EQ(Width(), LineWidth / 4);
  EXPECT_EQ(SuccessMarks(), 2);
  EXPECT_EQ(mark->Sprite(), "wave_mark_success");
  EXPECT_EQ(panel->WaveMarks().back()->Sprite(), "wave_mark_empty");
}

TEST_F(WavePanelTest, NoWavesHidesThePanelAndMakesNoMarks) {
  Make(0, 0);
  EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel->WaveMarks().empty());
  // A panel without waves never subscribes, so later wave changes do not reach it.
  EXPECT_EQ(waves.wave.OnChanged().Count(), 0);
}

TEST_F(WavePanelTest, ADestroyedPanelStopsFollowingTheWave) {
  Make(5, 1);
  Engine::Object::Destroy(&panel->GetGameObject());
  Step();
  // A listener left behind would be called on a panel that no longer exists.
  EXPECT_EQ(waves.wave.OnChanged().Count(), 0);
}

}  // namespace WavePanelTests
