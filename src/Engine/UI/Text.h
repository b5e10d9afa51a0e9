#pragma once
// A text label: the string, its font size and style, its alignment in the rectangle, and
// whether it wraps at the rectangle's width. The front end lays out and draws the glyphs, so
// a text has no mesh; layout asks the application's text measurer for its preferred size.
// The text is drawn as written: tags mean something only to RichText.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include <glm/vec2.hpp>

#include "Engine/UI/Graphic.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/TextAnchor.h"

namespace Engine::UI {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
constexpr auto EnumEntries(FontStyle) {
  return std::array{EnumEntry{"Normal", FontStyle::Normal}, EnumEntry{"Bold", FontStyle::Bold},
                    EnumEntry{"Italic", FontStyle::Italic}, EnumEntry{"BoldAndItalic", FontStyle::BoldAndItalic}};
}

// A stretch of text in one style, or an inline sprite, as measurers and the front end read it.
struct TextRunView {
  std::string_view Value;  // the characters, or the sprite's name
  float Size = 14;
  bool Bold = false;
  bool IsSprite = false;
  // Unset: the label's colour.
  bool HasColor = false;
  Color RunColor;
};

class Text : public Graphic, public ILayoutElement {
 public:
  GraphicKind Kind() const override { return GraphicKind::Text; }
  bool HasMesh() const override { return false; }

  const std::string& GetText() const { return text; }
  void SetText(std::string value) {
    if (text == value) return;
    text = std::move(value);
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  // The same, copied into the label's own string: no allocation once it has held text as long,
  // for labels written every few frames.
  void AssignText(std::string_view value) {
    if (text == value) return;
    text.assign(value);
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  int FontSize() const { return fontSize; }
  void SetFontSize(int value) {
    if (fontSize == value) return;
    fontSize = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  FontStyle GetFontStyle() const { return fontStyle; }
  void SetFontStyle(FontStyle value) {
    if (fontStyle == value) return;
    fontStyle = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor value) {
    if (alignment == value) return;
    alignment = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool Wrap() const { return wrap; }
  void SetWrap(bool value) {
    if (wrap == value) return;
    wrap = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  float LineSpacing() const { return lineSpacing; }
  void SetLineSpacing(float value) {
    if (lineSpacing == value) return;
    lineSpacing = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  // The content as runs; a plain text is one run of its whole string.
  virtual std::size_t RunCount() const { return text.empty() ? 0 : 1; }
  virtual TextRunView RunAt(std::size_t index) const;

  // Width and height of the laid-out content, wrapped at wrapWidth (0: no wrapping).
  glm::vec2 Measure(float wrapWidth) const;

  // Preferred width: the unwrapped line; preferred height: wrapped at the current width.
  float PreferredSize(Axis axis) const override;

  static constexpr auto Fields() {
    return std::tuple_cat(Graphic::Fields(),
                          std::tuple{Field("text", &Text::text), Field("fontSize", &Text::fontSize),
                                     Field("fontStyle", &Text::fontStyle), Field("alignment", &Text::alignment),
                                     Field("wrap", &Text::wrap), Field("lineSpacing", &Text::lineSpacing)});
  }

 private:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;

  // The last measurement, kept while nothing it depends on changes.
  struct Measured {
    std::string Text;
    int FontSize = 0;
    FontStyle Style = FontStyle::Normal;
    float LineSpacing = 0;
    float WrapWidth = -1;
    unsigned Measurer = 0;
    glm::vec2 Size{0.0f};
    bool Valid = false;
  };
  mutable std::array<Measured, 2> measured;
};

}  // namespace Engine::UI
