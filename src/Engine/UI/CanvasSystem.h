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
//
// A pass lays out only around what changed, when the changes say where (SceneChanges' notes):
// for each changed element its layout root, the element itself or, while the parent above
// arranges its children with a layout group, that parent (the nearest element whose size
// does not follow from the changed one). A changed element whose parent only arranges its
// children counts for that parent. Everything is laid out on the first pass, after a change
// made nowhere in particular, after more changes than the notes hold, when the screen size
// or the text measurer changed, and for a root canvas that is itself such a root (it fits
// itself to the screen first).

#include <cstdint>
#include <vector>

#include "Engine/Scene/SceneChanges.h"
#include "Engine/UI/TextMeasurer.h"

namespace Engine {
class GameObject;
class ObjectTable;
class Screen;
}  // namespace Engine

namespace Engine::UI {

class Canvas;

class CanvasSystem {
 public:
  CanvasSystem(const Screen& appScreen, SceneChanges& appChanges, const ObjectTable& appObjects)
      : screen(appScreen), changes(appChanges), objects(appObjects) {
    canvases.reserve(16);
    marks.reserve(SceneChanges::MaxLayoutMarks);
    roots.reserve(SceneChanges::MaxLayoutMarks);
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

  // Lays out what changed since the last pass, when something did (see above).
  void UpdateCanvases();
  // Lays out every root canvas now, changed or not.
  void ForceUpdateCanvases();
  // Passes that laid the canvases out, whole or in part (for tests and diagnostics).
  std::uint64_t LayoutPasses() const { return layoutPasses; }
  // Passes that laid everything out.
  std::uint64_t FullLayoutPasses() const { return fullLayoutPasses; }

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
  // Lays out the layout roots of the noted changes; false when one of them needs everything
  // laid out instead.
  bool UpdateMarked();
  // The element a change at object is laid out from, or null when no canvas lays it out.
  GameObject* LayoutRootOf(GameObject& object, bool arrangerOnly) const;
  // The enabled root canvas of this system that object is under, or null.
  Canvas* RootCanvasOf(const GameObject& object) const;

  const Screen& screen;
  SceneChanges& changes;
  const ObjectTable& objects;
  std::vector<Canvas*> canvases;
  std::vector<SceneChanges::LayoutMark> marks;
  std::vector<GameObject*> roots;
  // What the last pass started from; stale until the first pass.
  Inputs laidOut;
  bool stale = true;
  std::uint64_t layoutPasses = 0;
  std::uint64_t fullLayoutPasses = 0;
  EstimatedTextMeasurer estimate;
  const ITextMeasurer* measurer = nullptr;
  unsigned measurerVersion = 0;
};

}  // namespace Engine::UI
