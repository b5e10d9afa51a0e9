#pragma once
// Lays out a UI subtree at once: for every active object, parents before children, the
// RectTransform is applied, the content size fitter sizes it, then the layout group arranges
// its children. Canvases run it over the subtrees around what changed in the frames where
// something did (see CanvasSystem); call it directly when a layout must be right before the
// frame ends (a tooltip measured before it is shown). It allocates nothing once the groups
// have seen their children.
//
// A component whose values a layout reads calls MarkLayoutForRebuild when one of them
// changes (its setters do), so the canvases lay out around its object in the next pass.

namespace Engine {
class Component;
class GameObject;
}

namespace Engine::UI {

class RectTransform;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  static void Rebuild(RectTransform& rect) { ForceRebuildLayoutImmediate(rect); }
  static void MarkLayoutForRebuild(const Component& changed);
  // Lays out object and everything below it (what a canvas does for a changed subtree).
  static void RebuildSubtree(GameObject& object) { RebuildNode(object); }

 private:
  static void RebuildNode(GameObject& object);
};

}  // namespace Engine::UI
