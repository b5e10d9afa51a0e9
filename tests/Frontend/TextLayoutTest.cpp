/*
 * Checks how labels are split into lines and pieces, taking expected widths from SDL_ttf with the
 * same font library instead of fixed numbers. Layout gets a label, a wrap width (0 for no
 * wrapping) and a canvas scale, and fills a block whose lines point into its pieces through
 * FirstPiece and PieceCount. The last test does without the fixture, since it compares text
 * measurement before, during and after the life of a display.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "Engine/Application.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/RichText.h"
#include "Frontend/Display.h"
#include "Frontend/FontLibrary.h"
#include "Frontend/SdlSystem.h"
#include "Frontend/TextLayout.h"
#include "Support/SceneFixture.h"

namespace {

class TextLayout : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl.Ok()) << sdl.Error();
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
  }

  template <class T = Engine::UI::Text>
  T& Label(const std::string& value, int size) {
    auto& label = app.Scenes().CreateGameObject("Label").AddComponent<T>();
    label.SetText(value);
    label.SetFontSize(size);
    return label;
  }

  // The width in font pixels, in the regular style. A scaled canvas needs the scaled size passed
  // in and the result divided by the scale.
  float Width(const std::string& value, int pixelSize) {
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(fonts.Get(pixelSize, false), value.c_str(), &w, &h);
    return static_cast<float>(w);
  }

  TestSupport::TempDir dir;
  Engine::Application app{TestSupport::SettingsFor(dir.Path())};
  // Declaration order matters from here: layout is built on fonts, and members are destroyed in
  // reverse, so the fonts outlive the layout and SDL outlives both.
  Frontend::SdlSystem sdl{false};
  Frontend::FontLibrary fonts;
  Frontend::TextLayout layout{fonts};
  // Reused when a test lays out twice; each Layout call must replace the earlier lines and pieces.
  Frontend::TextBlock block;
};

TEST_F(TextLayout, OneLineIsAsWideAsTheFontSaysAndOneLineHigh) {
  layout.Layout(Label("Price: 120", 20), 0.0f, 1.0f, block);
  ASSERT_EQ(block.Lines.size(), 1u);
  ASSERT_EQ(block.Pieces.size(), 1u);
  EXPECT_EQ(block.Pieces[0].Value, "Price: 120");
  EXPECT_FLOAT_EQ(block.Size.x, Width("Price: 120", 20));
  EXPECT_FLOAT_EQ(block.Size.y, static_cast<float>(TTF_FontLineSkip(fonts.Get(20, false))));
}

TEST_F(TextLayout, WordsWrapAtSpacesAndALongWordStaysWhole) {
  // Room for two words and 4 units more, too little for another space and "gamma".
  const float wrap = Width("alpha beta", 20) + 4.0f;
  layout.Layout(Label("alpha beta gamma", 20), wrap, 1.0f, block);
  ASSERT_EQ(block.Lines.size(), 2u);
  EXPECT_EQ(block.Pieces[block.Lines[0].FirstPiece].Value, "alpha beta");
  // The break's space is not carried to the next line.
  EXPECT_EQ(block.Pieces[block.Lines[1].FirstPiece].Value, "gamma");
  EXPECT_LE(block.Size.x, wrap);
  EXPECT_FLOAT_EQ(block.Lines[1].Top, block.Lines[0].Height);

  // A word with no space to break at runs past the wrap width, so Size.x may exceed it.
  layout.Layout(Label("extraordinarily", 20), 30.0f, 1.0f, block);
  ASSERT_EQ(block.Lines.size(), 1u);
  EXPECT_EQ(block.Pieces[0].Value, "extraordinarily");
  EXPECT_GT(block.Size.x, 30.0f);
}

TEST_F(TextLayout, LineBreaksEndLinesAndEmptyLinesKeepTheirHeight) {
  layout.Layout(Label("  top\n\nbottom", 16), 0.0f, 1.0f, block);
  ASSERT_EQ(block.Lines.size(), 3u);
  // An empty line owns no piece, so its height cannot come from one.
  EXPECT_EQ(block.Lines[1].PieceCount, 0u);
  EXPECT_FLOAT_EQ(block.Lines[1].Height, block.Lines[0].Height);
  // Spaces the author put at a line's start are kept.
  EXPECT_EQ(block.Pieces[0].Value, "  top");
  EXPECT_FLOAT_EQ(block.Size.y, 3.0f * block.Lines[0].Height);
}

TEST_F(TextLayout, InlineSpritesAreSquaresOfTheirRunsSize) {
  layout.Layout(Label<Engine::UI::RichText>("Price: 120 <sprite name=coin> <b>now</b>", 24), 0.0f, 1.0f, block);
  ASSERT_EQ(block.Lines.size(), 1u);
  // The pieces are "Price: 120 ", the coin, the space after it and the bold "now".
  ASSERT_EQ(block.Pieces.size(), 4u);
  const Frontend::TextPiece& coin = block.Pieces[1];
  EXPECT_TRUE(coin.IsSprite);
  EXPECT_EQ(coin.Value, "coin");
  EXPECT_FLOAT_EQ(coin.Width, 24.0f);
  EXPECT_FLOAT_EQ(coin.X, Width("Price: 120 ", 24));
  // Centred on the line.
  EXPECT_NEAR(coin.Y + coin.Height / 2, block.Lines[0].Height / 2, 0.01f);
  EXPECT_TRUE(block.Pieces[3].Bold);
  EXPECT_EQ(block.Pieces[3].Value, "now");
}

TEST_F(TextLayout, AScaledCanvasOpensTheFontLargerAndMeasuresInItsOwnUnits) {
  Engine::UI::Text& label = Label("Scaled", 20);
  layout.Layout(label, 0.0f, 2.0f, block);
  EXPECT_EQ(block.Pieces[0].PixelSize, 40);
  // Size 20 at scale 2 opens the font at 40 pixels; the measured width is halved to return to
  // canvas units.
  EXPECT_FLOAT_EQ(block.Size.x, Width("Scaled", 40) / 2.0f);
}

TEST(TextMeasurer, TheFrontEndMeasuresTextWithTheRealFontWhileItLives) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  TestSupport::TempDir dir;
  Engine::Application app(TestSupport::SettingsFor(dir.Path()));
  auto& label = app.Scenes().CreateGameObject("Label").AddComponent<Engine::UI::Text>();
  label.SetText("Wide words here");
  label.SetFontSize(18);
  // Taken before a display exists, so it is the application's own estimate.
  const glm::vec2 estimated = label.Measure(0);
  {
    std::string error;
    const auto display = Frontend::Display::OpenOffscreen(app, error);
    ASSERT_NE(display, nullptr) << error;
    Frontend::FontLibrary fonts;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(fonts.Get(18, false), "Wide words here", &w, &h);
    EXPECT_FLOAT_EQ(label.Measure(0).x, static_cast<float>(w));
    // If estimate and real width were equal, the check after the block could not tell which
    // measurer is in use.
    EXPECT_NE(label.Measure(0).x, estimated.x);
  }
  // The display was destroyed at the end of the block, and the estimating measurer must be back in
  // place.
  EXPECT_FLOAT_EQ(app.Canvases().TextMeasurer().Measure(label, 0).x, estimated.x);
}

}  // namespace
