#pragma once
// Sizes its own rectangle to its content on either axis: the minimum or preferred size that
// the layout elements on the object report (a text's measure, a layout group's children).
// The width is fitted first, so a wrapping text's height follows the fitted width.

#include <array>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
constexpr auto EnumEntries(FitMode) {
  return std::array{EnumEntry{"Unconstrained", FitMode::Unconstrained}, EnumEntry{"MinSize", FitMode::MinSize},
                    EnumEntry{"PreferredSize", FitMode::PreferredSize}};
}

class ContentSizeFitter : public Component {
 public:
  FitMode HorizontalFit() const { return horizontalFit; }
  void SetHorizontalFit(FitMode value) {
    if (horizontalFit == value) return;
    horizontalFit = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  FitMode VerticalFit() const { return verticalFit; }
  void SetVerticalFit(FitMode value) {
    if (verticalFit == value) return;
    verticalFit = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }

  // LayoutRebuilder calls it before the object's layout group runs.
  void SetLayout();

  static constexpr auto Fields() {
    return std::tuple{Field("horizontalFit", &ContentSizeFitter::horizontalFit),
                      Field("verticalFit", &ContentSizeFitter::verticalFit)};
  }

 private:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine::UI
