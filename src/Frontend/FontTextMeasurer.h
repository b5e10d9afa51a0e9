#pragma once
// Measures labels with the real font (through TextLayout), at the scale of the canvas they
// are on, so layout groups and content fitters size themselves to what is drawn. The front
// end installs it with CanvasSystem::SetTextMeasurer; without fonts it gives the engine's
// estimate.

#include "Engine/UI/TextMeasurer.h"
#include "Frontend/TextLayout.h"

namespace Frontend {

class FontLibrary;

class FontTextMeasurer final : public Engine::UI::ITextMeasurer {
 public:
  explicit FontTextMeasurer(FontLibrary& fonts);

  glm::vec2 Measure(const Engine::UI::Text& text, float wrapWidth) const override;

 private:
  FontLibrary& fonts;
  Engine::UI::EstimatedTextMeasurer estimate;
  // Measuring is logically const; the layout keeps scratch buffers.
  mutable TextLayout layout;
  mutable TextBlock block;
};

}  // namespace Frontend
