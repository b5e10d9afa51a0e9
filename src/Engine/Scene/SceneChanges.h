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

#include <cstdint>

namespace Engine {

class SceneChanges {
 public:
  std::uint64_t Structure() const { return structure; }
  std::uint64_t Moves() const { return moves; }
  std::uint64_t Layout() const { return layout; }

  void MarkStructure() { ++structure; }
  void MarkMoved() { ++moves; }
  void MarkLayout() { ++layout; }

 private:
  std::uint64_t structure = 0;
  std::uint64_t moves = 0;
  std::uint64_t layout = 0;
};

}  // namespace Engine
