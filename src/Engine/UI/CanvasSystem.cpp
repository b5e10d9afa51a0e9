/*
 * Keeps the list of canvases, sorts them for drawing and decides how much layout each pass does.
 * UpdateCanvases compares the current inputs with those of the last pass and returns if nothing
 * changed. Otherwise it tries a pass over the marked objects only, and falls back to laying out
 * every root canvas when that cannot work. Both kinds of pass take the pending marks and record
 * their inputs before laying anything out.
 */
#include "Engine/UI/CanvasSystem.h"

#include <algorithm>

#include "Engine/Camera/Screen.h"
#include "Engine/Scene/SceneChanges.h"
#include "Engine/Object/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/LayoutRebuilder.h"

namespace Engine::UI {

void CanvasSystem::Add(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void CanvasSystem::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void CanvasSystem::GetDrawOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* canvas : canvases) {
    if (canvas->IsSortingCanvas()) out.push_back(canvas);
  }
  const auto before = [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
    // Differing modes decide before sorting order is looked at, so a world-space layer with order
    // 100 still comes before an overlay with order 0.
    if (aOverlay != bOverlay) return !aOverlay;
    return a->SortingOrder() < b->SortingOrder();
  };
  // Insertion sort: stable and without a buffer.
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The comparison is strict, so equal layers never swap and keep their order in the list.
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
  }
}

CanvasSystem::Inputs CanvasSystem::Current() const {
  return Inputs{changes.Layout(), screen.Width(), screen.Height()};
}

void CanvasSystem::UpdateCanvases() {
  const Inputs now = Current();
  if (!stale && laidOut == now) return;
  // UpdateMarked has to stay last: it consumes the marks and may do the whole pass itself, so it
  // runs only when the cheaper checks do not already demand a full one.
  if (stale || laidOut.ScreenWidth != now.ScreenWidth || laidOut.ScreenHeight != now.ScreenHeight || !UpdateMarked()) {
    ForceUpdateCanvases();
  }
}

void CanvasSystem::ForceUpdateCanvases() {
  // Taken before the pass: what the pass itself changes brings one more pass.
  laidOut = Current();
  // The result does not matter here, as everything is laid out anyway; taking the marks keeps the
  // next pass from handling them again.
  changes.TakeLayoutMarks(marks);
  stale = false;
  ++layoutPasses;
  ++fullLayoutPasses;
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    if (canvases[i]->IsRootCanvas()) canvases[i]->UpdateLayout();
  }
}

bool CanvasSystem::UpdateMarked() {
  // True means the marks cannot say where all the changes were, so the caller must lay out
  // everything.
  if (changes.TakeLayoutMarks(marks)) return false;
  roots.clear();
  for (const SceneChanges::LayoutMark& mark : marks) {
    auto* object = dynamic_cast<GameObject*>(objects.Get(mark.Object));
    // The object may have gone since it was marked.
    if (object == nullptr || object->IsDestroyed()) continue;
    Canvas* canvas = RootCanvasOf(*object);
    if (canvas == nullptr) {
      // Outside the canvases (an element not yet placed under one, or one above a canvas):
      // what it changes is not worth working out.
      if (mark.ArrangerOnly) continue;
      return false;
    }
    GameObject* root = LayoutRootOf(*object, mark.ArrangerOnly);
    if (root == nullptr) continue;
    GameObject& canvasObject = canvas->GetGameObject();
    // A root at or above the canvas is replaced by the canvas's own object, which sends it through
    // UpdateLayout below instead of a plain subtree rebuild.
    if (root == &canvasObject || canvasObject.GetTransform().IsChildOf(root->GetTransform())) root = &canvasObject;
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // Every way of giving up lies above this line, before any layout or counting, so a fallback to
  // the full pass neither repeats work nor counts twice.
  laidOut = Current();
  ++layoutPasses;
  for (GameObject* root : roots) {
    // A root inside another root is laid out with it.
    bool inner = false;
    for (const GameObject* above = root->GetParent(); above != nullptr && !inner; above = above->GetParent()) {
      inner = std::find(roots.begin(), roots.end(), above) != roots.end();
    }
    if (inner) continue;
    // Looked up again: laying out an earlier root may have switched a canvas off.
    Canvas* canvas = RootCanvasOf(*root);
    if (canvas == nullptr) continue;
    if (&canvas->GetGameObject() == root) {
      canvas->UpdateLayout();
    } else {
      LayoutRebuilder::RebuildSubtree(*root);
    }
  }
  return true;
}

namespace {

// A disabled layout group does not count, so it also ends the climb in LayoutRootOf.
bool ArrangesChildren(const GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (ComponentCast<const LayoutGroup>(&component) != nullptr && component.IsActiveAndEnabled()) return true;
  }
  return false;
}

}  // namespace

GameObject* CanvasSystem::LayoutRootOf(GameObject& object, bool arrangerOnly) const {
  if (arrangerOnly && !ArrangesChildren(object)) return nullptr;
  if (!object.ActiveInHierarchy()) return nullptr;
  GameObject* root = &object;
  // Climbs while the direct parent arranges its children. For a label in a row in a column, both
  // with layout groups, the column is the root; a plain panel above it stops the climb.
  for (GameObject* parent = root->GetParent(); parent != nullptr && ArrangesChildren(*parent);
       parent = parent->GetParent()) {
    root = parent;
  }
  return root;
}

Canvas* CanvasSystem::RootCanvasOf(const GameObject& object) const {
  Canvas* found = nullptr;
  for (const GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
      auto* canvas = ComponentCast<Canvas>(&at->GetComponentAt(i));
      // No break here: later finds overwrite earlier ones, so the topmost enabled canvas wins.
      if (canvas != nullptr && canvas->IsActiveAndEnabled()) found = canvas;
    }
  }
  if (found == nullptr || std::find(canvases.begin(), canvases.end(), found) == canvases.end()) return nullptr;
  return found;
}

}  // namespace Engine::UI
