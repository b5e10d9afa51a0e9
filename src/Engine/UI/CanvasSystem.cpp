#include "Engine/UI/CanvasSystem.h"

#include <algorithm>

#include "Engine/Camera/Screen.h"
#include "Engine/Scene/SceneChanges.h"
#include "Engine/UI/Canvas.h"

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
    if (aOverlay != bOverlay) return !aOverlay;
    return a->SortingOrder() < b->SortingOrder();
  };
  // Insertion sort: stable and without a buffer.
  for (std::size_t i = 1; i < out.size(); ++i) {
    for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
  }
}

CanvasSystem::Inputs CanvasSystem::Current() const {
  return Inputs{changes.Layout(), screen.Width(), screen.Height()};
}

void CanvasSystem::UpdateCanvases() {
  if (!stale && laidOut == Current()) return;
  ForceUpdateCanvases();
}

void CanvasSystem::ForceUpdateCanvases() {
  // Taken before the pass: what the pass itself changes brings one more pass.
  laidOut = Current();
  stale = false;
  ++layoutPasses;
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    if (canvases[i]->IsRootCanvas()) canvases[i]->UpdateLayout();
  }
}

}  // namespace Engine::UI
