#pragma once
// Splits a rich text into runs: stretches of text in one style and inline sprites. Understood
// tags (names in any case, values optionally in quotes):
//   <sprite name=X>            an inline sprite named X
//   <color=#RGB|#RRGGBB|#RRGGBBAA|name> ... </color>   (black, blue, green, orange,
//                              purple, red, white, yellow)
//   <b> ... </b>
//   <size=N> or <size=N%> ... </size>   (N%: of the size around it)
// Tags nest. Anything else in angle brackets (unknown tags, bad values, a closing tag with
// nothing open, a '<' without '>') stays as text.

#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"

namespace Engine::UI {

enum class TextRunKind { Text, Sprite };

struct TextRun {
  TextRunKind Kind = TextRunKind::Text;
  // The characters, or the sprite's name.
  std::string Value;
  float Size = 14;
  bool Bold = false;
  // Set by a <color> around the run; otherwise the label's own colour applies.
  bool HasColor = false;
  Color RunColor;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Replaces out with the runs of text; baseSize and baseBold are the label's own.
void ParseRichText(std::string_view text, float baseSize, bool baseBold, std::vector<TextRun>& out);

}  // namespace Engine::UI
