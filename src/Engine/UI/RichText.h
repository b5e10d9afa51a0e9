#pragma once
// A text label that reads tags (see RichTextParser.h): inline sprites, colours, bold and
// sizes. The front end draws Runs(); measuring goes by them too. Parsing happens when the
// runs are first read after the text changed.

#include <string>
#include <vector>

#include "Engine/UI/RichTextParser.h"
#include "Engine/UI/Text.h"

namespace Engine::UI {

class RichText : public Text {
 public:
  GraphicKind Kind() const override { return GraphicKind::RichText; }

  const std::vector<TextRun>& Runs() const;
  // The text without its tags, each sprite left out.
  std::string PlainText() const;

  std::size_t RunCount() const override { return Runs().size(); }
  TextRunView RunAt(std::size_t index) const override;

  static constexpr auto Fields() { return Text::Fields(); }

 private:
  mutable std::vector<TextRun> runs;
  mutable std::string parsedText;
  mutable int parsedSize = -1;
  mutable FontStyle parsedStyle = FontStyle::Normal;
};

}  // namespace Engine::UI
