#include "Engine/UI/GraphicRaycaster.h"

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

void GraphicRaycaster::OnDisable() { GetApplication().Raycasters().Remove(*this); }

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

  graphics.clear();
  layer->CollectGraphics(graphics);
  const int sortingOrder = layer->SortingOrder();
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    const Graphic& graphic = *graphics[i];
    if (!graphic.RaycastTarget()) continue;
    glm::vec3 point(0.0f);
    float distance = 0;
    if (!graphic.RaycastRect(ray, point, distance)) continue;
    if (!CanvasGroup::Evaluate(graphic.GetGameObject()).BlocksRaycasts) continue;
    RaycastResult hit;
    hit.Object = &graphic.GetGameObject();
    hit.WorldPosition = point;
    hit.WorldNormal = -graphic.GetTransform().Forward();
    hit.Distance = overlay ? 0.0f : distance;
    hit.SortingOrder = sortingOrder;
    hit.Depth = static_cast<int>(i);
    hit.IsUI = true;
    results.push_back(hit);
  }
}

}  // namespace Engine::UI
