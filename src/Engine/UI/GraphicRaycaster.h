#pragma once
// Lets the event system find the graphics of a canvas under the pointer: every graphic of the
// canvas's layer that is a raycast target, whose rectangle holds the pointer, and that no
// canvas group above keeps from blocking raycasts. Screen-overlay layers are hit straight at
// the pointer's pixel; world-space ones along the ray of the canvas's camera (the main camera
// when it has none).
//
// Hits carry the layer's sorting order and the graphic's place in its draw order as depth.
// A raycaster on a nested canvas that draws with its parent layer answers only when that
// layer has no raycaster of its own, so no graphic is reported twice.

#include <vector>

#include "Engine/Input/PointerEvents.h"
#include "Engine/Object/Component.h"

namespace Engine::UI {

class Canvas;
class Graphic;

class GraphicRaycaster : public Component, public IRaycaster {
 public:
  void Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) override;
  bool IsUI() const override { return true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Graphic*> graphics;
};

}  // namespace Engine::UI
