/*
 * Paints sprites by name into square RGBA buffers in memory and inspects the pixels: which names
 * are known, where a picture is opaque or clear, and whether pictures differ. Most of this passes
 * no fonts and needs no SDL. Only the check of the fallback's letter starts SDL and then the font
 * library, in that order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Frontend/FontLibrary.h"
#include "Frontend/ProceduralSprites.h"
#include "Frontend/SdlSystem.h"

namespace {

struct Rgba {
  std::uint8_t R, G, B, A;
};

// Rows follow one another, four bytes to a pixel: in a 64-pixel square, (32, 10) starts at byte
// (10 * 64 + 32) * 4 = 2688. Nothing is bounds-checked, so callers must check the buffer's size or
// keep inside the square they painted.
Rgba At(const std::vector<std::uint8_t>& pixels, int size, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

TEST(ProceduralSprites, TheGamesIconsAreKnownInAnyCase) {
  for (const std::string name : {"coin", "wood", "potion", "book", "gem", "sword", "heart", "ArrowRight", "Coin",
                                 "arrowright", "Slime", "Spider", "Imp", "Druid", "Assassin", "unit_slime", "unit_spider",
                                 "unit_imp", "unit_druid", "unit_assassin", "bar_bg_unit", "bar_bg_enemy", "bar_fill_unit",
                                 "bar_fill_enemy", "level_unit", "level_enemy", "wave_mark_empty", "wave_mark_success"}) {
    EXPECT_TRUE(Frontend::IsKnownSprite(name)) << name;
  }
  // Names must match as a whole: neither the longer "coins" nor the shortened "arrow" counts, and
  // the empty name is unknown too.
  for (const std::string name : {"", "coins", "Banner", "arrow"}) EXPECT_FALSE(Frontend::IsKnownSprite(name)) << name;
}

TEST(ProceduralSprites, IconsAreOpaqueInsideAndClearAtTheCorners) {
  // "Banner" is not a known sprite, so its turn here checks that the fallback picture has clear
  // corners as well.
  for (const std::string name : {"coin", "wood", "potion", "book", "gem", "sword", "heart", "ArrowRight", "Banner", "Slime",
                                 "Spider", "Imp", "Druid", "Assassin", "level_unit", "level_enemy", "wave_mark_empty",
                                 "wave_mark_success"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> pixels;
    Frontend::PaintSprite(name, 64, nullptr, pixels);
    // Fatal on a mismatch, because the reads below rely on the buffer having its full size.
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    EXPECT_EQ(At(pixels, 64, 0, 0).A, 0);
    EXPECT_EQ(At(pixels, 64, 63, 63).A, 0);
    int opaque = 0;
    // Starts at byte 3 and steps by 4, so it visits alpha values only. More than 409 of the 4096
    // pixels must be fully opaque, which an empty or faint picture fails.
    for (std::size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] == 255 ? 1 : 0;
    EXPECT_GT(opaque, 64 * 64 / 10);
  }
}

// Stretched over a bar of any length, so opaque to the very edge, each in its own colour.
TEST(ProceduralSprites, BarPiecesFillTheirWholeSquare) {
  std::vector<Rgba> middles;
  for (const std::string name : {"bar_bg_unit", "bar_bg_enemy", "bar_fill_unit", "bar_fill_enemy"}) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> pixels;
    Frontend::PaintSprite(name, 32, nullptr, pixels);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, 31}, std::pair{31, 31}}) {
      EXPECT_GT(At(pixels, 32, x, y).A, 200) << x << "," << y;
    }
    // Kept in the order of the names above: the checks after the loop take index 2 as the unit's
    // fill and index 3 as the enemy's, so reordering the list breaks them.
    middles.push_back(At(pixels, 32, 16, 16));
  }
  // The unit's and the enemy's fills must be told apart: green against red.
  EXPECT_GT(middles[2].G, middles[2].R);
  EXPECT_GT(middles[3].R, middles[3].G);
}

// Each unit kind has an icon of its own, not the fallback square and not another kind's.
TEST(ProceduralSprites, UnitKindsHaveDistinctIconsUnderBothNames) {
  std::vector<std::vector<std::uint8_t>> icons;
  for (const std::string kind : {"Slime", "Spider", "Imp", "Druid", "Assassin"}) {
    SCOPED_TRACE(kind);
    std::vector<std::uint8_t> byKind;
    std::vector<std::uint8_t> byTable;
    std::string lower = kind;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Frontend::PaintSprite(kind, 48, nullptr, byKind);
    Frontend::PaintSprite("unit_" + lower, 48, nullptr, byTable);
    EXPECT_EQ(byKind, byTable);
    // Compares with the kinds painted so far, so by the end each pair has been compared once.
    for (const auto& other : icons) EXPECT_NE(byKind, other);
    icons.push_back(byKind);
  }
}

TEST(ProceduralSprites, UnknownNamesGetAStableColourOfTheirOwnAndTheirInitial) {
  const Engine::Color banner = Frontend::FallbackSpriteColor("Banner");
  EXPECT_EQ(banner, Frontend::FallbackSpriteColor("Banner"));
  EXPECT_NE(banner, Frontend::FallbackSpriteColor("Bucket"));
  EXPECT_NE(banner, Frontend::FallbackSpriteColor("Castle"));

  Frontend::SdlSystem sdl(false);
  ASSERT_TRUE(sdl.Ok()) << sdl.Error();
  Frontend::FontLibrary fonts;
  ASSERT_TRUE(fonts.Ok()) << fonts.Error();
  std::vector<std::uint8_t> plain;
  std::vector<std::uint8_t> lettered;
  // Without fonts the letter is left out, which gives a plain picture to hold the lettered one
  // against.
  Frontend::PaintSprite("Banner", 64, nullptr, plain);
  Frontend::PaintSprite("Banner", 64, &fonts, lettered);
  // Near the edge, the square's own colour (shaded at most a fifth lighter or darker).
  const Rgba edge = At(plain, 64, 32, 10);
  // The colour's channels run from 0 to 1 and the painted ones from 0 to 255, hence the scaling.
  // The tolerance is 51 steps either way.
  EXPECT_NEAR(edge.R, banner.R * 255, 0.2 * 255);
  EXPECT_NEAR(edge.G, banner.G * 255, 0.2 * 255);
  EXPECT_NEAR(edge.B, banner.B * 255, 0.2 * 255);
  // The letter is white where the plain square is not.
  int white = 0;
  // The middle half in both directions, 32 by 32 pixels, where the letter is expected.
  for (int y = 16; y < 48; ++y) {
    for (int x = 16; x < 48; ++x) {
      const Rgba a = At(lettered, 64, x, y);
      const Rgba b = At(plain, 64, x, y);
      // A pixel counts only if it is nearly white with the letter and not without it, so a pale
      // fallback colour cannot pass for a letter.
      if (a.R > 240 && a.G > 240 && a.B > 240 && !(b.R > 240 && b.G > 240 && b.B > 240)) ++white;
    }
  }
  EXPECT_GT(white, 50);
}

}  // namespace
