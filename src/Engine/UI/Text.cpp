/*
 * Works out how much room a label needs. PreferredSize goes through Measure, which keeps earlier
 * results and asks the canvas system's measurer only when something they depend on has changed.
 * The estimating measurer here walks the label's runs and adds up a fixed advance per character,
 * so plain and rich texts share one path.
 */
#include "Engine/UI/Text.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/TextMeasurer.h"

namespace Engine::UI {

TextRunView Text::RunAt(std::size_t) const {
  TextRunView run;
  run.Value = text;
  run.Size = static_cast<float>(fontSize);
  run.Bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  return run;
}

glm::vec2 Text::Measure(float wrapWidth) const {
  // Written as a negation so that NaN, like zero and negative widths, becomes 0, meaning no
  // wrapping. A NaN key would never match the kept width.
  if (!(wrapWidth > 0.0f)) wrapWidth = 0;
  // Wrapped and unwrapped results have a slot each, so asking for the preferred width and then the
  // wrapped height does not push either out.
  Measured& slot = measured[wrapWidth > 0.0f ? 1 : 0];
  const CanvasSystem& canvases = GetApplication().Canvases();
  if (slot.Valid && slot.WrapWidth == wrapWidth && slot.FontSize == fontSize && slot.Style == fontStyle &&
      slot.LineSpacing == lineSpacing && slot.Measurer == canvases.MeasurerVersion() && slot.Text == text) {
    return slot.Size;
  }
  slot.Size = canvases.TextMeasurer().Measure(*this, wrapWidth);
  slot.Measurer = canvases.MeasurerVersion();
  slot.Text = text;
  slot.FontSize = fontSize;
  slot.Style = fontStyle;
  slot.LineSpacing = lineSpacing;
  slot.WrapWidth = wrapWidth;
  slot.Valid = true;
  return slot.Size;
}

float Text::PreferredSize(Axis axis) const {
  if (axis == Axis::Horizontal) return Measure(0).x;
  const RectTransform* rect = FindRectTransform();
  // The wrapped height depends on the element's present width, so the width has to be settled
  // before the height is asked for.
  return Measure(wrap && rect != nullptr ? rect->Size().x : 0.0f).y;
}

glm::vec2 EstimatedTextMeasurer::Measure(const Text& text, float wrapWidth) const {
  const float spacing = text.LineSpacing();
  const float baseSize = static_cast<float>(text.FontSize());
  float maxWidth = 0;
  float height = 0;
  float lineWidth = 0;
  float lineMax = 0;
  float wordWidth = 0;
  float wordMax = 0;
  float pendingSpace = 0;
  bool anything = false;

  const auto endLine = [&] {
    maxWidth = std::max(maxWidth, lineWidth);
    // A line with nothing on it has no largest size and takes the label's own.
    height += LineHeight * (lineMax > 0.0f ? lineMax : baseSize) * spacing;
    lineWidth = 0;
    lineMax = 0;
    pendingSpace = 0;
  };
  const auto endWord = [&] {
    if (wordWidth <= 0.0f) return;
    // At a wrap width of 100, a line of 60, a space of 10 and a word of 40 make 110, so the word
    // starts a new line of 40 and the space is dropped. A word too wide for an empty line stays
    // there, leaving no blank line above it.
    if (wrapWidth > 0.0f && lineWidth > 0.0f && lineWidth + pendingSpace + wordWidth > wrapWidth) {
      endLine();
      lineWidth = wordWidth;
      lineMax = wordMax;
    } else {
      lineWidth += pendingSpace + wordWidth;
      lineMax = std::max(lineMax, wordMax);
    }
    pendingSpace = 0;
    wordWidth = 0;
    wordMax = 0;
  };

  for (std::size_t r = 0; r < text.RunCount(); ++r) {
    const TextRunView run = text.RunAt(r);
    anything = true;
    if (run.IsSprite) {
      // A sprite is as wide as its run's size and joins the characters beside it into one word.
      wordWidth += run.Size;
      wordMax = std::max(wordMax, run.Size);
      continue;
    }
    const float advance = run.Size * (run.Bold ? BoldAdvance : Advance);
    for (const char c : run.Value) {
      // Continuation bytes of a UTF-8 sequence belong to the character before.
      if ((static_cast<unsigned char>(c) & 0xC0u) == 0x80u) continue;
      if (c == '\n') {
        endWord();
        endLine();
      } else if (c == ' ' || c == '\t') {
        endWord();
        // Held back until a word follows on the same line, so trailing spaces add no width.
        pendingSpace += advance;
        lineMax = std::max(lineMax, run.Size);
      } else {
        wordWidth += advance;
        wordMax = std::max(wordMax, run.Size);
      }
    }
  }
  // No runs at all measure zero, while a run without characters still counts as one line.
  if (!anything) return glm::vec2(0.0f);
  // The last word and line have no break after them to close them. A text ending in a newline
  // therefore counts one more, empty line.
  endWord();
  endLine();
  return {maxWidth, height};
}

}  // namespace Engine::UI
