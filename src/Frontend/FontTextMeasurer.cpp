/*
 * Measuring lays the text out into a scratch block that the next call overwrites, so one measurer
 * cannot serve two threads at once; a text without a canvas is measured at scale 1.
 */
#include "Frontend/FontTextMeasurer.h"

#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Frontend/FontLibrary.h"

namespace Frontend {

FontTextMeasurer::FontTextMeasurer(FontLibrary& fontLibrary) : fonts(fontLibrary), layout(fontLibrary) {}

glm::vec2 FontTextMeasurer::Measure(const Engine::UI::Text& text, float wrapWidth) const {
  if (!fonts.Ok()) return estimate.Measure(text, wrapWidth);
  const Engine::UI::Canvas* canvas = text.GetCanvas();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  layout.Layout(text, wrapWidth, scale, block);
  return block.Size;
}

}  // namespace Frontend
