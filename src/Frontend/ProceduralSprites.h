#pragma once
// The game's icons, painted from shapes instead of loaded from image files: coin, wood,
// potion, book, gem, sword, heart and ArrowRight; the unit kinds (Slime, Spider, Imp, Druid,
// Assassin, also as unit_slime ... as the unit icon table names them); and the battle HUD's
// plain pieces (bar_bg_unit/enemy, bar_fill_unit/enemy, level_unit/enemy, wave_mark_empty,
// wave_mark_success). Names match in any case. Any other name
// gets a generated icon: a rounded square in a colour hashed from the name, with the name's
// initial on it, so a missing icon is visible and tells which one it is.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"

namespace Frontend {

class FontLibrary;

// True for the names with an icon of their own.
bool IsKnownSprite(std::string_view name);
// The fallback icon's colour for a name (opaque).
Engine::Color FallbackSpriteColor(std::string_view name);
// Paints the icon size x size into rgba (straight alpha, rows from the top). The fallback's
// letter needs fonts; without them the square stays plain.
void PaintSprite(std::string_view name, int size, FontLibrary* fonts, std::vector<std::uint8_t>& rgba);

}  // namespace Frontend
