#pragma once
// Sets the scale factor of the screen-overlay canvas on its object: a constant one, or one
// that scales the layout authored for a reference resolution to the actual screen.
//
// Scale with screen size: MatchWidthOrHeight blends, in log space, between fitting the width
// (match 0) and fitting the height (match 1); Expand takes the smaller ratio (the whole
// reference area stays visible), Shrink the larger one (the screen is filled).

#include <array>
#include <tuple>

#include <glm/vec2.hpp>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

class Canvas;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto EnumEntries(ScaleMode) {
  return std::array{EnumEntry{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                    EnumEntry{"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
}

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
constexpr auto EnumEntries(ScreenMatchMode) {
  return std::array{EnumEntry{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                    EnumEntry{"Expand", ScreenMatchMode::Expand}, EnumEntry{"Shrink", ScreenMatchMode::Shrink}};
}

class CanvasScaler : public Component {
 public:
  ScaleMode UiScaleMode() const { return uiScaleMode; }
  void SetUiScaleMode(ScaleMode value) {
    if (uiScaleMode == value) return;
    uiScaleMode = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  float ScaleFactor() const { return scaleFactor; }
  void SetScaleFactor(float value) {
    if (scaleFactor == value) return;
    scaleFactor = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  glm::vec2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(glm::vec2 value) {
    if (referenceResolution == value) return;
    referenceResolution = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode value) {
    if (screenMatchMode == value) return;
    screenMatchMode = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float value) {
    if (matchWidthOrHeight == value) return;
    matchWidthOrHeight = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  // The scale factor for a screen of this size.
  float ComputeScaleFactor(glm::vec2 screenSize) const;
  // Gives the canvas its scale factor for the current screen (the canvas calls it).
  void Handle(Canvas& canvas) const;

  static constexpr auto Fields() {
    return std::tuple{Field("uiScaleMode", &CanvasScaler::uiScaleMode), Field("scaleFactor", &CanvasScaler::scaleFactor),
                      Field("referenceResolution", &CanvasScaler::referenceResolution),
                      Field("screenMatchMode", &CanvasScaler::screenMatchMode),
                      Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)};
  }

 private:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  glm::vec2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
};

}  // namespace Engine::UI
