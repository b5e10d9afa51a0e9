/*
 * Works out a scale factor from the screen size and hands it to screen-overlay canvases, leaving
 * world-space ones as they are.
 */
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Application.h"
#include "Engine/Camera/Screen.h"
#include "Engine/UI/Canvas.h"

namespace Engine::UI {

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // The negated comparisons also catch NaN, so the divisions below only see positive divisors.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
  const float widthRatio = screenSize.x / referenceResolution.x;
  const float heightRatio = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
      return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(widthRatio);
  const float logHeight = std::log2(heightRatio);
  // Blending logarithms weighs doubling and halving equally. With an 800x600 reference on a
  // 1600x600 screen the ratios are 2 and 1, their logs 1 and 0, and a match of 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Handle(Canvas& canvas) const {
  if (canvas.GetRenderMode() != RenderMode::ScreenSpaceOverlay) return;
  const Screen& screen = GetApplication().GetScreen();
  canvas.SetScaleFactor(
      ComputeScaleFactor(glm::vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()))));
}

}  // namespace Engine::UI
