/*
 * Finds the object a press at a screen point reaches first, testing many points against one
 * snapshot of the UI. The first query after a reset builds the snapshot: one layer per usable
 * canvas, each owning a contiguous run of targets. Each query then sends one ray per layer through
 * those runs and keeps the hit that sorts first. The event system's own cast takes over when no UI
 * target is hit, or for every point once an unfamiliar kind of UI raycaster turns up. The snapshot
 * keeps raw pointers to graphics and cameras, so it must be reset before the scene changes.
 */
#include "Game/Autoplay/ScreenHitTester.h"

#include <cmath>

#include "Engine/Camera/Camera.h"
#include "Engine/Camera/CameraRegistry.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Input/RaycasterRegistry.h"
#include "Engine/Physics/Ray.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/RectTransform.h"

namespace Game::Autoplay {

namespace ScreenHitTesting {

// Where GraphicRaycaster starts its overlay rays: in front of the screen plane, looking in.
constexpr float OverlayRayStart = -10000.0f;

// The order of EventSystem::RaycastAll among UI hits: true when a comes before b.
bool Before(int aOrder, int aDepth, float aDistance, int bOrder, int bDepth, float bDistance) {
  // Order 5 at depth 0 beats order 3 at depth 9; distance counts only when both tie. A full tie
  // gives false, so the hit found earlier stays.
  if (aOrder != bOrder) return aOrder > bOrder;
  if (aDepth != bDepth) return aDepth > bDepth;
  return aDistance < bDistance;
}

}  // namespace ScreenHitTesting

void ScreenHitTester::Collect() {
  // Set first, so the early return below also counts as collected and later queries do not walk
  // the raycasters again.
  collected = true;
  castEveryPoint = false;
  layers.clear();
  targets.clear();
  const std::vector<Engine::IRaycaster*>& raycasters = app.Raycasters().All();
  // Newest first, as the event system asks them.
  for (std::size_t r = raycasters.size(); r-- > 0;) {
    if (!raycasters[r]->IsUI()) continue;
    const auto* raycaster = dynamic_cast<const Engine::UI::GraphicRaycaster*>(raycasters[r]);
    if (raycaster == nullptr) {
      // Layers already gathered may stay behind half complete; FirstHit checks this flag before it
      // reads them.
      castEveryPoint = true;
      return;
    }
    // The same refusals as GraphicRaycaster::Raycast.
    const auto* canvas = raycaster->GetComponent<Engine::UI::Canvas>();
    if (canvas == nullptr || !canvas->IsActiveAndEnabled()) continue;
    const Engine::UI::Canvas* sorting = canvas->SortingCanvas();
    if (sorting != canvas) {
      const auto* own = sorting->GetComponent<Engine::UI::GraphicRaycaster>();
      // The sorting canvas's own raycaster lists these graphics, so taking them here too would
      // enter them twice.
      if (own != nullptr && own->IsActiveAndEnabled()) continue;
    }
    Layer layer;
    layer.Overlay = sorting->GetRenderMode() == Engine::UI::RenderMode::ScreenSpaceOverlay;
    if (!layer.Overlay) {
      layer.Camera = sorting->WorldCamera();
      if (layer.Camera == nullptr) layer.Camera = app.Cameras().Main();
      // Every stored layer that is not an overlay therefore has a camera, which FirstHit
      // dereferences unchecked.
      if (layer.Camera == nullptr) continue;
    }
    layer.SortingOrder = sorting->SortingOrder();
    layer.First = targets.size();
    graphics.clear();
    sorting->CollectGraphics(graphics);
    for (std::size_t i = 0; i < graphics.size(); ++i) {
      const Engine::UI::Graphic& graphic = *graphics[i];
      if (!graphic.RaycastTarget()) continue;
      const Engine::UI::RectTransform* rect = graphic.FindRectTransform();
      if (rect == nullptr) continue;
      Target target;
      target.Graphic = &graphic;
      // The transform's own inverse, the matrix Graphic::RaycastRect inverts.
      target.ToLocal = graphic.GetTransform().WorldToLocalMatrix();
      target.LocalRect = rect->GetRect();
      // The index counts skipped graphics too: if only graphics 0 and 2 are targets, their depths
      // are 0 and 2, which keeps their drawing order.
      target.Depth = static_cast<int>(i);
      targets.push_back(target);
    }
    layer.Count = targets.size() - layer.First;
    layers.push_back(layer);
  }
}

const Engine::GameObject* ScreenHitTester::FirstHit(glm::vec2 point) {
  using namespace ScreenHitTesting;
  if (!collected) Collect();
  Engine::PointerEventData probe;
  probe.Position = point;
  if (castEveryPoint) {
    app.GetEventSystem().RaycastAll(probe, hits);
    return hits.empty() ? nullptr : hits.front().Object.Get();
  }
  const Target* best = nullptr;
  int bestOrder = 0;
  float bestDistance = 0;
  for (const Layer& layer : layers) {
    const Engine::Ray ray = layer.Overlay ? Engine::Ray(glm::vec3(point, OverlayRayStart), glm::vec3(0.0f, 0.0f, 1.0f))
                                          : layer.Camera->ScreenPointToRay(point);
    for (std::size_t k = layer.First; k < layer.First + layer.Count; ++k) {
      const Target& target = targets[k];
      // Graphic::RaycastRect's arithmetic, with the inverse taken once.
      const glm::vec3 origin = glm::vec3(target.ToLocal * glm::vec4(ray.Origin, 1.0f));
      // The zero w leaves translation out of the direction. It is not normalised, so t means the
      // same along the local and the world ray.
      const glm::vec3 direction = glm::vec3(target.ToLocal * glm::vec4(ray.Direction, 0.0f));
      // A ray parallel to the graphic's plane never meets it, and dividing by its z would blow up.
      if (std::abs(direction.z) < 1e-12f) continue;
      const float t = -origin.z / direction.z;
      if (t < 0.0f) continue;
      const glm::vec3 local = origin + direction * t;
      if (!target.LocalRect.Contains(glm::vec2(local))) continue;
      const float distance = layer.Overlay ? 0.0f : t;
      if (best != nullptr && !Before(layer.SortingOrder, target.Depth, distance, bestOrder, best->Depth, bestDistance)) {
        continue;
      }
      // Asked only of a target that would win, then kept for later points, since the canvas group
      // lookup is left until it matters.
      if (target.Blocks < 0) {
        target.Blocks = Engine::UI::CanvasGroup::Evaluate(target.Graphic->GetGameObject()).BlocksRaycasts ? 1 : 0;
      }
      // Skipped before best is set, so a graphic that lets presses through never hides one behind
      // it.
      if (target.Blocks == 0) continue;
      best = &target;
      bestOrder = layer.SortingOrder;
      bestDistance = distance;
    }
  }
  if (best != nullptr) return &best->Graphic->GetGameObject();
  // No UI under the point: what the world's raycasters find decides, as in the event system.
  app.GetEventSystem().RaycastAll(probe, hits);
  return hits.empty() ? nullptr : hits.front().Object.Get();
}

}  // namespace Game::Autoplay
