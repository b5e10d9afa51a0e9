/*
 * Keeps the runs of the last parse and parses again only when a read finds the text, font size or
 * style changed since then; the plain text and the run views are drawn from those runs.
 */
#include "Engine/UI/RichText.h"

namespace Engine::UI {

const std::vector<TextRun>& RichText::Runs() const {
  if (parsedSize != FontSize() || parsedStyle != GetFontStyle() || parsedText != GetText()) {
    const bool bold = GetFontStyle() == FontStyle::Bold || GetFontStyle() == FontStyle::BoldAndItalic;
    ParseRichText(GetText(), static_cast<float>(FontSize()), bold, runs);
    parsedText = GetText();
    parsedSize = FontSize();
    parsedStyle = GetFontStyle();
  }
  // A reference to the kept vector: a later read after a change rewrites its contents.
  return runs;
}

std::string RichText::PlainText() const {
  std::string plain;
  for (const TextRun& run : Runs()) {
    if (run.Kind == TextRunKind::Text) plain += run.Value;
  }
  return plain;
}

TextRunView RichText::RunAt(std::size_t index) const {
  const TextRun& run = Runs()[index];
  TextRunView view;
  view.Value = run.Value;
  view.Size = run.Size;
  view.Bold = run.Bold;
  view.IsSprite = run.Kind == TextRunKind::Sprite;
  view.HasColor = run.HasColor;
  view.RunColor = run.RunColor;
  return view;
}

}  // namespace Engine::UI
