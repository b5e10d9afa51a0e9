/*
 * Casts the pointer against one canvas layer and appends the hits to the caller's list. Raycast
 * settles the layer and the ray, has CollectTargets refresh the kept targets, tests them, then
 * asks DepthOf for the depths. Both kept lists hold only for the layer and the change counter they
 * were stamped with.
 */
#include "Engine/UI/GraphicRaycaster.h"

#include <algorithm>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

namespace Engine::UI {

namespace {
// Overlay rays start this far in front of the screen plane and look into it (+Z).
constexpr float OverlayRayStart = -10000.0f;
}  // namespace

void GraphicRaycaster::OnEnable() { GetApplication().Raycasters().Add(*this); }

void GraphicRaycaster::OnDisable() {
  GetApplication().Raycasters().Remove(*this);
  // The kept lists hold raw pointers, so they are collected anew once the raycaster is enabled
  // again.
  targetsKept = false;
  graphicsKept = false;
}

void GraphicRaycaster::Raycast(const PointerEventData& event, std::vector<RaycastResult>& results) {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return;
  Canvas* layer = canvas->SortingCanvas();
  if (layer != canvas) {
    const auto* own = layer->GetComponent<GraphicRaycaster>();
    if (own != nullptr && own->IsActiveAndEnabled()) return;
  }

  const bool overlay = layer->GetRenderMode() == RenderMode::ScreenSpaceOverlay;
  Ray ray(glm::vec3(event.Position, OverlayRayStart), glm::vec3(0.0f, 0.0f, 1.0f));
  if (!overlay) {
    const Camera* camera = layer->WorldCamera();
    if (camera == nullptr) camera = GetApplication().Cameras().Main();
    if (camera == nullptr) return;
    ray = camera->ScreenPointToRay(event.Position);
  }

  CollectTargets(*layer);
  const int sortingOrder = layer->SortingOrder();
  // The list may already hold entries, while hits has only this cast's: hits[i] belongs to
  // results[first + i]. With 3 entries there before, the first hit is results[3].
  const std::size_t first = results.size();
  hits.clear();
  for (const Graphic* target : targets) {
    const Graphic& graphic = *target;
    // Destroyed since it was kept, in this frame (it is freed at its end).
    if (!graphic.IsActiveAndEnabled()) continue;
    glm::vec3 point(0.0f);
    float distance = 0;
    if (!graphic.RaycastRect(ray, point, distance)) continue;
    if (!CanvasGroup::Evaluate(graphic.GetGameObject()).BlocksRaycasts) continue;
    RaycastResult hit;
    hit.Object = &graphic.GetGameObject();
    hit.WorldPosition = point;
    hit.WorldNormal = -graphic.GetTransform().Forward();
    // An overlay ray starts at an arbitrary depth, so its length is not reported.
    hit.Distance = overlay ? 0.0f : distance;
    hit.SortingOrder = sortingOrder;
    hit.IsUI = true;
    results.push_back(hit);
    hits.push_back(&graphic);
  }
  for (std::size_t i = 0; i < hits.size(); ++i) results[first + i].Depth = DepthOf(*layer, *hits[i]);
}

void GraphicRaycaster::CollectTargets(const Canvas& layer) {
  const std::uint64_t now = GetApplication().Changes().RaycastTargets();
  if (targetsKept && targetsLayer == &layer && targetsAt == now) return;
  graphics.clear();
  layer.CollectGraphics(graphics);
  targets.clear();
  for (Graphic* graphic : graphics) {
    if (graphic->RaycastTarget()) targets.push_back(graphic);
  }
  targetsLayer = &layer;
  targetsAt = now;
  targetsKept = true;
  // Collected just now: good for depths too.
  graphicsLayer = &layer;
  // The graphics list was refilled above, so its stamps must follow, or DepthOf could take this
  // list for another layer's.
  graphicsAt = GetApplication().Changes().UiStructure();
  graphicsKept = true;
}

// Searches the draw order from the front: the third graphic gets 2, and one not in the list gets
// the list's size.
int GraphicRaycaster::DepthOf(const Canvas& layer, const Graphic& graphic) {
  const std::uint64_t now = GetApplication().Changes().UiStructure();
  if (!graphicsKept || graphicsLayer != &layer || graphicsAt != now) {
    graphics.clear();
    layer.CollectGraphics(graphics);
    graphicsLayer = &layer;
    graphicsAt = now;
    graphicsKept = true;
  }
  const auto found = std::find(graphics.begin(), graphics.end(), &graphic);
  return static_cast<int>(found - graphics.begin());
}

}  // namespace Engine::UI
