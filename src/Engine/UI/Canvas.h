#pragma once
// A drawing layer of UI elements. A root canvas (one with no canvas above it) is either a
// screen overlay, drawn over the world with its units scaled to screen pixels by the scale
// factor, or a rectangle in the world seen through a camera. A canvas inside another draws
// with it, unless it overrides sorting, in which case it is a layer of its own with its own
// sorting order (how modals stack).
//
// A screen-overlay root canvas owns its object's Transform and RectTransform: it puts them so
// that world units are screen pixels (origin bottom-left, y up) and its rectangle covers the
// screen at ScaleFactor() pixels per unit. Its CanvasScaler, if any, sets the scale factor.
//
// For the front end: CanvasSystem::GetDrawOrder gives the canvases that draw, back to front;
// RenderList() gives each one's items in draw order. Both are plain data; headless they are
// what tests read.

#include <array>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/RenderItem.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

constexpr auto EnumEntries(RenderMode) {
  return std::array{EnumEntry{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                    EnumEntry{"WorldSpace", RenderMode::WorldSpace}};
}

class Canvas : public Component {
 public:
  // Lays out every canvas of the current application now.
  static void ForceUpdateCanvases();

  // The root canvas's mode (a nested canvas has no mode of its own).
  RenderMode GetRenderMode() const;
  void SetRenderMode(RenderMode value) {
    if (renderMode == value) return;
    renderMode = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  // Of the layer this canvas draws in: its own when it is a root or overrides sorting, else
  // its sorting canvas's.
  int SortingOrder() const;
  void SetSortingOrder(int value) {
    if (sortingOrder == value) return;
    sortingOrder = value;
    LayoutRebuilder::MarkLayoutForRebuild(*this);
  }
  bool OverrideSorting() const { return overrideSorting; }
  void SetOverrideSorting(bool value);
  // Screen pixels per canvas unit, set on the root (nested canvases read the root's).
  float ScaleFactor() const;
  void SetScaleFactor(float value);
  // The root canvas's camera (world-space canvases are seen and picked through it).
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  const Canvas* RootCanvas() const;
  // True for a root canvas or one that overrides sorting: a layer with its own draw list.
  bool IsSortingCanvas() const { return IsRootCanvas() || overrideSorting; }
  Canvas* SortingCanvas();
  const Canvas* SortingCanvas() const;

  // Sizes a screen-overlay root to the screen, then applies every RectTransform below and
  // runs the layout groups and fitters. Only roots do anything.
  void UpdateLayout();
  // Appends the enabled graphics on active objects that this layer draws, in draw order
  // (depth first, parents before children, siblings in order); nested layers are left out.
  void CollectGraphics(std::vector<Graphic*>& out) const;
  // This layer's items in draw order, built now; graphics that would draw nothing (alpha 0,
  // an empty mesh, an empty text) are left out. Valid until the next call or the next frame.
  const std::vector<RenderItem>& RenderList();

  static constexpr auto Fields() {
    return std::tuple{Field("renderMode", &Canvas::renderMode), Field("sortingOrder", &Canvas::sortingOrder),
                      Field("overrideSorting", &Canvas::overrideSorting), Field("scaleFactor", &Canvas::scaleFactor),
                      Field("worldCamera", &Canvas::worldCamera)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Collect(const GameObject& object, std::vector<Graphic*>& out, bool top) const;
  void FitToScreen();

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  float scaleFactor = 1;
  Ref<Camera> worldCamera;
  std::vector<Graphic*> graphics;
  std::vector<RenderItem> renderList;
};

}  // namespace Engine::UI
