#pragma once
// How big a text is once laid out. The front end installs one that asks its font
// (CanvasSystem::SetTextMeasurer); headless runs use the estimate below, which is the same on
// every machine so layouts in tests and simulations reproduce.

#include <glm/vec2.hpp>

namespace Engine::UI {

class Text;

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Width and height of the text's runs, wrapped at wrapWidth (0 or less: only at line breaks).
  virtual glm::vec2 Measure(const Text& text, float wrapWidth) const = 0;
};

// Every character advances half its size (a bold one 0.55), a sprite its full size; lines are
// 1.2 times their largest size times the line spacing; wrapping breaks at spaces, and a word
// longer than the width stays whole on its own line.
class EstimatedTextMeasurer final : public ITextMeasurer {
 public:
  static constexpr float Advance = 0.5f;
  static constexpr float BoldAdvance = 0.55f;
  static constexpr float LineHeight = 1.2f;

  glm::vec2 Measure(const Text& text, float wrapWidth) const override;
};

}  // namespace Engine::UI
