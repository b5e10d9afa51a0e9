#pragma once
// The canvases of one application, their layout pass and the text measurer their labels use.
// The frame loop lays the canvases out twice a frame: at its start (before the event system
// picks what is under the pointer) and at its end (before drawing).

#include <vector>

#include "Engine/UI/TextMeasurer.h"

namespace Engine::UI {

class Canvas;

class CanvasSystem {
 public:
  CanvasSystem() { canvases.reserve(16); }
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Enabled canvases, in the order they were enabled.
  const std::vector<Canvas*>& All() const { return canvases; }

  // Replaces out with the canvases that draw a layer of their own, back to front: world-space
  // layers, then screen overlays; each by sorting order, ties in the order they were enabled.
  void GetDrawOrder(std::vector<Canvas*>& out) const;

  // Lays out every root canvas.
  void UpdateCanvases();

  const ITextMeasurer& TextMeasurer() const { return measurer != nullptr ? *measurer : estimate; }
  // Not owned; it must outlive its use. Null goes back to the estimate.
  void SetTextMeasurer(const ITextMeasurer* value) {
    measurer = value;
    ++measurerVersion;
  }
  // Changes with every SetTextMeasurer, so labels know their kept measurements are stale.
  unsigned MeasurerVersion() const { return measurerVersion; }

 private:
  std::vector<Canvas*> canvases;
  EstimatedTextMeasurer estimate;
  const ITextMeasurer* measurer = nullptr;
  unsigned measurerVersion = 0;
};

}  // namespace Engine::UI
