#pragma once
// The canvases of one application, their layout pass and the text measurer their labels use.
// The frame loop asks for the layout twice a frame: at its start (before the event system
// picks what is under the pointer) and at its end (before drawing).
//
// A pass runs only when something a layout reads changed since the last one: a layout value
// or the structure around a UI element (SceneChanges::Layout), the screen size or the text
// measurer. Objects of the 3D world made, switched on or off (projectiles, effects) are not
// such a change. Laying
// out is what usually changes layout values, so the pass after one that changed something
// runs too, and layouts that settle over two passes still settle; a pass that changes
// nothing leaves the canvases alone until the next change. Moving a Transform is not a
// change here: a rect transform takes such a move into its anchored position.

#include <cstdint>
#include <vector>

#include "Engine/UI/TextMeasurer.h"

namespace Engine {
class SceneChanges;
class Screen;
}  // namespace Engine

namespace Engine::UI {

class Canvas;

class CanvasSystem {
 public:
  CanvasSystem(const Screen& appScreen, const SceneChanges& appChanges) : screen(appScreen), changes(appChanges) {
    canvases.reserve(16);
  }
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled canvases, in the order they were enabled.
  const std::vector<Canvas*>& All() const { return canvases; }

  // Replaces out with the canvases that draw a layer of their own, back to front: world-space
  // layers, then screen overlays; each by sorting order, ties in the order they were enabled.
  void GetDrawOrder(std::vector<Canvas*>& out) const;

  // Lays out every root canvas when something it reads changed (see above).
  void UpdateCanvases();
  // Lays out every root canvas now, changed or not.
  void ForceUpdateCanvases();
  // Passes that laid the canvases out (for tests and diagnostics).
  std::uint64_t LayoutPasses() const { return layoutPasses; }

  const ITextMeasurer& TextMeasurer() const { return measurer != nullptr ? *measurer : estimate; }
  // Not owned; it must outlive its use. Null goes back to the estimate.
  void SetTextMeasurer(const ITextMeasurer* value) {
    measurer = value;
    ++measurerVersion;
    stale = true;
  }
  // Changes with every SetTextMeasurer, so labels know their kept measurements are stale.
  unsigned MeasurerVersion() const { return measurerVersion; }

 private:
  struct Inputs {
    std::uint64_t Layout = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    bool operator==(const Inputs&) const = default;
  };
  Inputs Current() const;

  const Screen& screen;
  const SceneChanges& changes;
  std::vector<Canvas*> canvases;
  // What the last pass started from; stale until the first pass.
  Inputs laidOut;
  bool stale = true;
  std::uint64_t layoutPasses = 0;
  EstimatedTextMeasurer estimate;
  const ITextMeasurer* measurer = nullptr;
  unsigned measurerVersion = 0;
};

}  // namespace Engine::UI
