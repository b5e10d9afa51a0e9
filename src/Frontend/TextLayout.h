#pragma once
// Lays a label's runs out in lines with the real font: words wrap at spaces (a word longer
// than the width stays whole on its own line), line breaks end a line, inline sprites are
// squares of their run's size that take part in words like letters. Both the text measurer
// and the drawing use it, so what layout groups measure is what is drawn.
//
// Sizes and positions are in the label's units; the font is opened at pixelsPerUnit times a
// run's size, so text stays sharp on a canvas scaled up for a large or HiDPI screen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Math/Color.h"

namespace Engine::UI {
class Text;
}

namespace Frontend {

class FontLibrary;

struct TextPiece {
  bool IsSprite = false;
  // The characters, or the sprite's name.
  std::string Value;
  int PixelSize = 0;
  bool Bold = false;
  bool HasColor = false;
  Engine::Color RunColor;
  // From the block's top-left corner, y downwards.
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  // Where the piece came from: its run and the byte after its last character.
  std::size_t Run = 0;
  std::size_t End = 0;
};

struct TextLine {
  float Top = 0;  // from the block's top, downwards
  float Width = 0;
  float Height = 0;
  std::size_t FirstPiece = 0;
  std::size_t PieceCount = 0;
};

struct TextBlock {
  std::vector<TextPiece> Pieces;
  std::vector<TextLine> Lines;
  glm::vec2 Size{0.0f};
};

class TextLayout {
 public:
  explicit TextLayout(FontLibrary& fontLibrary) : fonts(fontLibrary) {}

  // Replaces out with text's runs laid out at wrapWidth (0 or less: only at line breaks).
  void Layout(const Engine::UI::Text& text, float wrapWidth, float pixelsPerUnit, TextBlock& out);

 private:
  struct Fragment {
    std::size_t Run = 0;
    std::size_t Begin = 0;
    std::size_t End = 0;
    float Width = 0;
  };

  float Measure(const TextPiece& style, std::string_view value) const;
  void PlaceWord(TextBlock& out);
  void Append(TextBlock& out, const Fragment& fragment);
  // Sets the current line's height and its pieces' places; openNext starts another.
  void EndLine(TextBlock& out, bool openNext);

  FontLibrary& fonts;
  // State of one Layout call.
  const Engine::UI::Text* text = nullptr;
  std::vector<TextPiece> runStyles;
  std::vector<std::string_view> runValues;
  std::vector<Fragment> word;
  std::vector<Fragment> spaces;
  float wordWidth = 0;
  float spaceWidth = 0;
  float lineWidth = 0;
  float wrap = 0;
  float unitsPerPixel = 1;
  int basePixelSize = 14;
  bool lineWasWrapped = false;
};

}  // namespace Frontend
