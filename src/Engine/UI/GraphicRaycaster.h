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
//
// The layer's ray-cast targets are collected once, in draw order, and kept until one of them
// could have changed (SceneChanges::RaycastTargets: a target switched on or off, made one or
// not, a UI element freed, destroyed, re-parented or reordered, a canvas switched on or off or
// its sorting override changed): a pointer resting while the scene moves under it is cast
// again every frame against the kept list, and graphics that catch nothing (labels, bars,
// floating numbers) coming and going do not make it collect again. A hit's depth, its place
// among all the layer's graphics, is worked out only when there is a hit.

#include <cstdint>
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
  void CollectTargets(const Canvas& layer);
  // The layer's place of graphic among all its graphics.
  int DepthOf(const Canvas& layer, const Graphic& graphic);

  // The layer's targets as last collected.
  std::vector<Graphic*> targets;
  const Canvas* targetsLayer = nullptr;
  std::uint64_t targetsAt = 0;
  bool targetsKept = false;
  // All the layer's graphics in draw order, collected when a hit needs its depth.
  std::vector<Graphic*> graphics;
  const Canvas* graphicsLayer = nullptr;
  std::uint64_t graphicsAt = 0;
  bool graphicsKept = false;
  // The graphics hit by the current cast, beside its results.
  std::vector<const Graphic*> hits;
};

}  // namespace Engine::UI
