#pragma once
// MergeCellHighlightView: the marker the grid shows on every cell a dragged unit could merge
// with. While shown it pulses: its x and z scale go from minScale to maxScale in 0.5 s
// (in-out sine) and back, for ever. Each time it is shown the pulse starts again from
// minScale; while hidden it is paused. The pulse dies with the object.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Tween/Tween.h"

namespace Game::Merge::View {

class MergeCellHighlightView : public Engine::Component {
 public:
  static constexpr float PulseDuration = 0.5f;

  float MinScale() const { return minScale; }
  float MaxScale() const { return maxScale; }
  const Engine::Sequence& Pulse() const { return sequence; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("minScale", &MergeCellHighlightView::minScale),
                      Engine::Field("maxScale", &MergeCellHighlightView::maxScale)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float minScale = 1.0f;
  float maxScale = 1.0f;
  Engine::Sequence sequence;
};

}  // namespace Game::Merge::View
