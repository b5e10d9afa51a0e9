/*
 * Turns a label's runs into positioned pieces and lines. Layout cuts the text into fragments and
 * gathers them into a pending word, which may span several runs; PlaceWord decides whether that
 * word still fits, Append adds it to the current line, and EndLine sets heights and positions once
 * all the line's pieces are known. The pending word, pending spaces and line width are members
 * that Layout resets, so the helpers work only within a Layout call.
 */
#include "Frontend/TextLayout.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "Engine/UI/Text.h"
#include "Frontend/FontLibrary.h"

namespace Frontend {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int PixelSize(float size, float pixelsPerUnit) {
  const float pixels = std::round(size * pixelsPerUnit);
  // Checked before the cast, because converting NaN or infinity to int is undefined.
  if (!std::isfinite(pixels)) return FontLibrary::MinPixelSize;
  return std::clamp(static_cast<int>(pixels), FontLibrary::MinPixelSize, FontLibrary::MaxPixelSize);
}

}  // namespace

float TextLayout::Measure(const TextPiece& style, std::string_view value) const {
  TTF_Font* font = fonts.Get(style.PixelSize, style.Bold);
  // Without a font each byte counts as half the pixel size: 10 bytes at 20 pixels measure 100
  // pixels, then converted to units.
  if (font == nullptr) return static_cast<float>(value.size()) * static_cast<float>(style.PixelSize) * 0.5f * unitsPerPixel;
  // SDL_ttf wants a terminated string.
  const std::string copy(value);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, copy.c_str(), &width, &height) != 0) return 0.0f;
  return static_cast<float>(width) * unitsPerPixel;
}

void TextLayout::Layout(const Engine::UI::Text& label, float wrapWidth, float pixelsPerUnit, TextBlock& out) {
  out.Pieces.clear();
  out.Lines.clear();
  out.Size = glm::vec2(0.0f);
  if (!std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0f) pixelsPerUnit = 1.0f;
  text = &label;
  unitsPerPixel = 1.0f / pixelsPerUnit;
  // PlaceWord reads zero as no wrapping.
  wrap = std::isfinite(wrapWidth) && wrapWidth > 0.0f ? wrapWidth : 0.0f;
  runStyles.clear();
  runValues.clear();
  word.clear();
  spaces.clear();
  wordWidth = 0;
  spaceWidth = 0;
  lineWidth = 0;
  lineWasWrapped = false;
  basePixelSize = PixelSize(static_cast<float>(label.FontSize()), pixelsPerUnit);

  const std::size_t count = label.RunCount();
  if (count == 0) return;
  out.Lines.emplace_back();
  for (std::size_t r = 0; r < count; ++r) {
    const Engine::UI::TextRunView run = label.RunAt(r);
    TextPiece style;
    style.IsSprite = run.IsSprite;
    style.PixelSize = PixelSize(run.Size, pixelsPerUnit);
    style.Bold = run.Bold;
    style.HasColor = run.HasColor;
    style.RunColor = run.RunColor;
    style.Run = r;
    // Every run gets an entry in both vectors, sprites included, so a fragment's Run indexes them
    // directly.
    runStyles.push_back(style);
    runValues.push_back(run.Value);
    if (run.IsSprite) {
      const float size = std::max(0.0f, run.Size);
      // A sprite joins the pending word without ending it, so letters touching an icon wrap
      // together with it.
      word.push_back({r, 0, 0, size});
      wordWidth += size;
      continue;
    }
    const std::string_view value = run.Value;
    std::size_t i = 0;
    while (i < value.size()) {
      if (value[i] == '\n') {
        // The word goes out before the line ends. Spaces still pending after that are trailing
        // ones and are dropped.
        PlaceWord(out);
        spaces.clear();
        spaceWidth = 0;
        EndLine(out, true);
        lineWasWrapped = false;
        ++i;
        continue;
      }
      std::size_t j = i;
      const bool space = IsSpace(value[i]);
      while (j < value.size() && value[j] != '\n' && IsSpace(value[j]) == space) ++j;
      // A fragment is a stretch of only spaces or only other characters: "ab  cd" gives bytes 0 to
      // 2, 2 to 4 and 4 to 6.
      const Fragment fragment{r, i, j, Measure(style, value.substr(i, j - i))};
      if (space) {
        // A space completes the word before it. The space itself waits, since only the next word
        // shows whether the line wraps there.
        PlaceWord(out);
        spaces.push_back(fragment);
        spaceWidth += fragment.Width;
      } else {
        word.push_back(fragment);
        wordWidth += fragment.Width;
      }
      i = j;
    }
  }
  PlaceWord(out);
  EndLine(out, false);
}

void TextLayout::PlaceWord(TextBlock& out) {
  if (word.empty()) return;
  // An empty line never wraps, so an overlong word leaves no blank line before it. With wrap 100,
  // a line of 70, a space of 5 and a word of 30 make 105, and the word moves down.
  if (wrap > 0.0f && out.Lines.back().PieceCount > 0 && lineWidth + spaceWidth + wordWidth > wrap) {
    spaces.clear();
    spaceWidth = 0;
    EndLine(out, true);
    lineWasWrapped = true;
  }
  // Spaces where a line wrapped are the break itself; at the start of a line the author
  // began they are indentation.
  if (!(lineWasWrapped && out.Lines.back().PieceCount == 0)) {
    for (const Fragment& fragment : spaces) Append(out, fragment);
  }
  spaces.clear();
  spaceWidth = 0;
  for (const Fragment& fragment : word) Append(out, fragment);
  word.clear();
  wordWidth = 0;
}

void TextLayout::Append(TextBlock& out, const Fragment& fragment) {
  const TextPiece& style = runStyles[fragment.Run];
  TextLine& line = out.Lines.back();
  if (style.IsSprite) {
    TextPiece piece = style;
    piece.Value = std::string(runValues[fragment.Run]);
    piece.Width = fragment.Width;
    piece.Height = fragment.Width;
    out.Pieces.push_back(std::move(piece));
    ++line.PieceCount;
    lineWidth += fragment.Width;
    return;
  }
  std::string characters(runValues[fragment.Run].substr(fragment.Begin, fragment.End - fragment.Begin));
  std::replace(characters.begin(), characters.end(), '\t', ' ');
  if (line.PieceCount > 0) {
    TextPiece& last = out.Pieces.back();
    // Consecutive characters of one run become one piece, measured whole (kerning included).
    if (!last.IsSprite && last.Run == fragment.Run && last.End == fragment.Begin) {
      // The old width comes off first, because the merged piece's new width replaces it.
      lineWidth -= last.Width;
      last.Value += characters;
      last.End = fragment.End;
      last.Width = Measure(last, last.Value);
      lineWidth += last.Width;
      return;
    }
  }
  TextPiece piece = style;
  piece.Value = std::move(characters);
  piece.End = fragment.End;
  piece.Width = fragment.Width;
  out.Pieces.push_back(std::move(piece));
  ++line.PieceCount;
  lineWidth += fragment.Width;
}

// Works in two passes: the first finds the line's largest ascent and height, the second places the
// pieces, which need both.
void TextLayout::EndLine(TextBlock& out, bool openNext) {
  TextLine& line = out.Lines.back();
  float ascent = 0;
  float height = 0;
  for (std::size_t i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    const TextPiece& piece = out.Pieces[i];
    if (piece.IsSprite) {
      // A sprite of 20 units asks for a line of 22, which leaves 1 above and below it if nothing
      // is taller.
      height = std::max(height, piece.Height * 1.1f);
      continue;
    }
    if (TTF_Font* font = fonts.Get(piece.PixelSize, piece.Bold)) {
      ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)) * unitsPerPixel);
      height = std::max(height, static_cast<float>(TTF_FontLineSkip(font)) * unitsPerPixel);
    } else {
      ascent = std::max(ascent, static_cast<float>(piece.PixelSize) * 0.8f * unitsPerPixel);
      height = std::max(height, static_cast<float>(piece.PixelSize) * 1.2f * unitsPerPixel);
    }
  }
  // A blank line has no pieces to take a height from, so the label's base font size decides.
  if (line.PieceCount == 0) {
    TTF_Font* font = fonts.Get(basePixelSize, false);
    height = static_cast<float>(font != nullptr ? TTF_FontLineSkip(font) : basePixelSize) * unitsPerPixel;
  }
  float x = 0;
  for (std::size_t i = line.FirstPiece; i < line.FirstPiece + line.PieceCount; ++i) {
    TextPiece& piece = out.Pieces[i];
    piece.X = x;
    x += piece.Width;
    if (piece.IsSprite) {
      piece.Y = line.Top + (height - piece.Height) * 0.5f;
      continue;
    }
    TTF_Font* font = fonts.Get(piece.PixelSize, piece.Bold);
    const float pieceAscent =
        font != nullptr ? static_cast<float>(TTF_FontAscent(font)) * unitsPerPixel : piece.PixelSize * 0.8f * unitsPerPixel;
    // Puts all text on one baseline: with ascents of 20 and 12, the smaller piece starts 8 lower.
    piece.Y = line.Top + (ascent - pieceAscent);
    piece.Height = font != nullptr ? static_cast<float>(TTF_FontHeight(font)) * unitsPerPixel
                                   : static_cast<float>(piece.PixelSize) * 1.2f * unitsPerPixel;
  }
  const float spacing = std::isfinite(text->LineSpacing()) && text->LineSpacing() > 0.0f ? text->LineSpacing() : 1.0f;
  line.Width = x;
  line.Height = height * spacing;
  out.Size.x = std::max(out.Size.x, line.Width);
  out.Size.y = line.Top + line.Height;
  lineWidth = 0;
  if (!openNext) return;
  TextLine next;
  next.Top = line.Top + line.Height;
  next.FirstPiece = out.Pieces.size();
  // The next line is filled in before this call, which may move the vector's storage and leave the
  // line reference dangling.
  out.Lines.push_back(next);
}

}  // namespace Frontend
