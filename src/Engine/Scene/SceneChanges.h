#pragma once
// Counters of what changed in an application's scenes, so per-frame work can tell a frame in
// which nothing it depends on changed and skip itself: the canvases' layout pass, the event
// system's ray casts under a pointer that stands still. Each counter only ever grows; a user
// keeps the values it last acted on and compares.
//
// - Structure: objects made, freed, activated, deactivated or re-parented; components added,
//   freed, enabled or disabled.
// - Moves: a Transform's local position, rotation or scale changed.
// - Layout: a value a UI layout or a UI ray cast reads changed (rect transforms, texts,
//   images' sprites, layout elements, groups, fitters, canvas scalers, canvases, a graphic's
//   raycast target, a canvas group's blocking), and every structure change of a UI element
//   (an object with a RectTransform). UI code marks it through
//   UI::LayoutRebuilder::MarkLayoutForRebuild; the objects mark their own structure changes.
// - UI structure: the structure changes of UI elements (and of objects holding them) and the
//   changes of what a canvas collects as its graphics' ray-cast targets, so cached lists of a
//   canvas's graphics know when to be collected again.
// - Raycast targets: a graphic that catches the pointer switched on or off or made one or
//   not, a UI element freed, destroyed, re-parented or reordered, a canvas switched on or off
//   or its sorting override changed: what raycasters keep of their canvases' targets is stale.
// - Rect sizes: a RectTransform's anchors or size delta changed, so sizes kept from the
//   parent chain are worked out again (with the UI structure count, which covers re-parenting).
//   A layout change made at a known object also notes where, so the canvases lay out only
//   around the objects that changed (see UI::CanvasSystem); one made nowhere in particular,
//   or more of them in a frame than the notes hold, lays out everything.

#include <cstdint>
#include <vector>

#include "Engine/Object/ObjectTable.h"

namespace Engine {

class SceneChanges {
 public:
  // A noted layout change: Object changed; when ArrangerOnly, only how Object arranges its
  // children matters (a child came, went or moved under it).
  struct LayoutMark {
    ObjectId Object;
    bool ArrangerOnly = false;
    bool operator==(const LayoutMark&) const = default;
  };
  // More than this many notes between two passes lay out everything.
  static constexpr std::size_t MaxLayoutMarks = 64;

  SceneChanges() { layoutMarks.reserve(MaxLayoutMarks); }

  std::uint64_t Structure() const { return structure; }
  std::uint64_t Moves() const { return moves; }
  std::uint64_t Layout() const { return layout; }
  std::uint64_t UiStructure() const { return uiStructure; }
  std::uint64_t RectSizes() const { return rectSizes; }
  std::uint64_t RaycastTargets() const { return raycastTargets; }

  void MarkStructure() { ++structure; }
  void MarkUiStructure() { ++uiStructure; }
  void MarkRectSizes() { ++rectSizes; }
  void MarkRaycastTargets() { ++raycastTargets; }
  void MarkMoved() { ++moves; }
  // A layout change anywhere.
  void MarkLayout() {
    ++layout;
    layoutEverywhere = true;
  }
  // A layout change at one object.
  void MarkLayout(ObjectId object, bool arrangerOnly = false) {
    ++layout;
    if (layoutEverywhere) return;
    const LayoutMark mark{object, arrangerOnly};
    if (!layoutMarks.empty() && layoutMarks.back() == mark) return;
    if (layoutMarks.size() >= MaxLayoutMarks) {
      layoutEverywhere = true;
      layoutMarks.clear();
      return;
    }
    layoutMarks.push_back(mark);
  }
  // Hands the notes since the last call to out (swapped, so neither side allocates once both
  // have grown) and forgets them; true when everything is to be laid out.
  bool TakeLayoutMarks(std::vector<LayoutMark>& out) {
    out.clear();
    out.swap(layoutMarks);
    const bool everywhere = layoutEverywhere;
    layoutEverywhere = false;
    if (everywhere) out.clear();
    return everywhere;
  }

 private:
  std::uint64_t structure = 0;
  std::uint64_t moves = 0;
  std::uint64_t layout = 0;
  std::uint64_t uiStructure = 0;
  std::uint64_t rectSizes = 0;
  std::uint64_t raycastTargets = 0;
  std::vector<LayoutMark> layoutMarks;
  bool layoutEverywhere = false;
};

}  // namespace Engine
