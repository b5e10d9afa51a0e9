/*
 * Registers a canvas with its application while it is enabled, lays out its tree and turns the
 * graphics below it into a list of render items. Render mode, scale factor and camera are read
 * from the topmost enabled canvas, the sorting order from the nearest sorting canvas. UpdateLayout
 * acts on root canvases alone and sizes the rectangle before the layout is rebuilt. RenderList
 * walks the hierarchy depth first and leaves out subtrees that form their own layer.
 */
#include "Engine/UI/Canvas.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Camera/Screen.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/CanvasSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/LayoutRebuilder.h"
#include "Engine/UI/MeshGraphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/RichText.h"
#include "Engine/UI/Text.h"

namespace Engine::UI {

namespace {

// The nearest enabled canvas strictly above object.
Canvas* ParentCanvas(const GameObject& object) {
  for (GameObject* at = object.GetParent(); at != nullptr; at = at->GetParent()) {
    for (std::size_t i = 0; i < at->ComponentCount(); ++i) {
      auto* canvas = ComponentCast<Canvas>(&at->GetComponentAt(i));
      if (canvas != nullptr && canvas->IsActiveAndEnabled()) return canvas;
    }
  }
  return nullptr;
}

// Null for a nested canvas that does not override sorting, so its graphics stay in the enclosing
// canvas's layer.
Canvas* OwnLayer(const GameObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    auto* canvas = ComponentCast<Canvas>(&object.GetComponentAt(i));
    if (canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->OverrideSorting()) return canvas;
  }
  return nullptr;
}

Color Multiply(const Color& a, const Color& b) { return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A}; }

}  // namespace

const Image* RenderItem::AsImage() const { return ComponentCast<const Image>(Source); }
const Text* RenderItem::AsText() const { return ComponentCast<const Text>(Source); }
const RichText* RenderItem::AsRichText() const { return ComponentCast<const RichText>(Source); }
const MeshGraphic* RenderItem::AsMeshGraphic() const { return ComponentCast<const MeshGraphic>(Source); }

void Canvas::ForceUpdateCanvases() {
  if (Application* app = Application::Current()) app->Canvases().ForceUpdateCanvases();
}

void Canvas::Awake() { RectTransform::Of(GetGameObject()); }

void Canvas::OnEnable() { GetApplication().Canvases().Add(*this); }

void Canvas::OnDisable() { GetApplication().Canvases().Remove(*this); }

// Disabled canvases don't count as parents, so a nested canvas becomes a root while those above it
// are disabled.
bool Canvas::IsRootCanvas() const { return ParentCanvas(GetGameObject()) == nullptr; }

// Climbs until no enabled canvas is left above; without one it returns this canvas, never null.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Canvas* above = ParentCanvas(GetGameObject()); above != nullptr; above = ParentCanvas(above->GetGameObject())) {
    root = above;
  }
  return root;
}

const Canvas* Canvas::RootCanvas() const { return const_cast<Canvas*>(this)->RootCanvas(); }

Canvas* Canvas::SortingCanvas() {
  // Relies on IsSortingCanvas holding for a canvas with no parent canvas, since ParentCanvas gives
  // null there.
  Canvas* canvas = this;
  while (!canvas->IsSortingCanvas()) canvas = ParentCanvas(canvas->GetGameObject());
  return canvas;
}

const Canvas* Canvas::SortingCanvas() const { return const_cast<Canvas*>(this)->SortingCanvas(); }

RenderMode Canvas::GetRenderMode() const { return RootCanvas()->renderMode; }

int Canvas::SortingOrder() const { return SortingCanvas()->sortingOrder; }

void Canvas::SetOverrideSorting(bool value) {
  if (overrideSorting == value) return;
  overrideSorting = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
  // Its graphics move to another layer.
  GetApplication().Changes().MarkUiStructure();
  GetApplication().Changes().MarkRaycastTargets();
}

float Canvas::ScaleFactor() const { return RootCanvas()->scaleFactor; }

// Stored on this canvas, while ScaleFactor() reads the root's, so a nested canvas's value doesn't
// show there. Zero, negative and non-finite values are ignored because FitToScreen divides by the
// factor.
void Canvas::SetScaleFactor(float value) {
  if (!std::isfinite(value) || !(value > 0.0f) || value == scaleFactor) return;
  scaleFactor = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

Camera* Canvas::WorldCamera() const { return RootCanvas()->worldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
  if (worldCamera.Get() == camera) return;
  worldCamera = camera;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void Canvas::UpdateLayout() {
  if (!IsRootCanvas()) return;
  // The scaler goes first, so a factor it sets is already used by FitToScreen in the same pass.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->IsActiveAndEnabled()) {
    scaler->Handle(*this);
  }
  if (renderMode == RenderMode::ScreenSpaceOverlay) FitToScreen();
  LayoutRebuilder::Rebuild(RectTransform::Of(GetGameObject()));
}

// The size is divided by the factor and the Transform scaled up by it: a 1920x1080 screen at
// factor 2 gives a 960x540 rectangle with scale 2, centred at (960, 540), which covers the screen
// again.
void Canvas::FitToScreen() {
  const Screen& screen = GetApplication().GetScreen();
  const auto width = static_cast<float>(screen.Width());
  const auto height = static_cast<float>(screen.Height());
  const float scale = scaleFactor;
  RectTransform& rect = RectTransform::Of(GetGameObject());
  rect.SetPivot(glm::vec2(0.5f));
  rect.SetAnchorMin(glm::vec2(0.0f));
  rect.SetAnchorMax(glm::vec2(0.0f));
  rect.SetSizeDelta(glm::vec2(width / scale, height / scale));

  Transform& transform = GetTransform();
  const glm::vec3 centre(width * 0.5f, height * 0.5f, 0.0f);
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  if (const Transform* parent = transform.Parent()) {
    transform.SetPosition(centre);
    transform.SetRotation(upright);
    // Dividing by the parent's scale cancels it: factor 2 under a parent scaled by 4 gives a local
    // scale of 0.5. A zero axis counts as 1 to avoid dividing by zero.
    const glm::vec3 parentScale = parent->LossyScale();
    const auto safe = [](float s) { return s != 0.0f ? s : 1.0f; };
    transform.SetLocalScale(
        glm::vec3(scale / safe(parentScale.x), scale / safe(parentScale.y), scale / safe(parentScale.z)));
  } else {
    if (transform.LocalPosition() != centre) transform.SetLocalPosition(centre);
    if (transform.LocalRotation() != upright) transform.SetLocalRotation(upright);
    transform.SetLocalScale(glm::vec3(scale));
  }
  // The rectangle takes the place the Transform was given as its own.
  rect.SetAnchoredPosition(glm::vec2(transform.LocalPosition()));
}

// top is true for the canvas's own object, which would otherwise end the walk at once when it
// overrides sorting. An object's graphics come before its children's, and siblings keep their
// order.
void Canvas::Collect(const GameObject& object, std::vector<Graphic*>& out, bool top) const {
  if (!object.ActiveInHierarchy()) return;
  if (!top && OwnLayer(object) != nullptr) return;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    auto* graphic = ComponentCast<Graphic>(&object.GetComponentAt(i));
    if (graphic != nullptr && graphic->IsActiveAndEnabled()) out.push_back(graphic);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(object.GetChild(i), out, false);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(GetGameObject(), out, true); }

// The returned list is a member that the next call refills, and its items point at the live
// graphics and meshes.
const std::vector<RenderItem>& Canvas::RenderList() {
  graphics.clear();
  CollectGraphics(graphics);
  renderList.clear();
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    Graphic& graphic = *graphics[i];
    const float groupAlpha = CanvasGroup::Evaluate(graphic.GetGameObject()).Alpha;
    Color tint = graphic.TintColor();
    // Group alpha goes into the tint, and from there into the colour: colour alpha 0.5, tint 0.8
    // and group 0.5 give a tint of 0.4 and an item alpha of 0.2.
    tint.A *= groupAlpha;
    RenderItem item;
    item.Source = &graphic;
    item.Kind = graphic.Kind();
    item.Color = Multiply(graphic.GetColor(), tint);
    item.Tint = tint;
    // Counts collected graphics, so skipped ones leave gaps but the order holds.
    item.Depth = static_cast<int>(i);
    if (tint.A <= 0.0f) continue;
    if (graphic.HasMesh()) {
      const Mesh& mesh = graphic.GetMesh();
      if (mesh.TriangleCount() == 0) continue;
      // Only images are dropped for their own zero alpha; other graphics with a mesh stay in the
      // list.
      if (item.Kind == GraphicKind::Image && item.Color.A <= 0.0f) continue;
      item.Mesh = &mesh;
    } else {
      // Without a mesh, only a Text with at least one run and visible colour is kept.
      const auto* text = ComponentCast<const Text>(&graphic);
      if (text == nullptr || text->RunCount() == 0 || item.Color.A <= 0.0f) continue;
    }
    const RectTransform* rect = graphic.FindRectTransform();
    item.LocalRect = rect != nullptr ? rect->GetRect() : Rect{};
    item.LocalToWorld = graphic.GetTransform().LocalToWorldMatrix();
    const Rect& r = item.LocalRect;
    // Goes round the rectangle: X -50, Y -10, width 100, height 20 gives (-50, -10), (-50, 10),
    // (50, 10), (50, -10).
    const glm::vec3 local[4] = {{r.X, r.Y, 0}, {r.X, r.Y + r.Height, 0}, {r.X + r.Width, r.Y + r.Height, 0},
                                {r.X + r.Width, r.Y, 0}};
    for (std::size_t c = 0; c < 4; ++c) item.WorldCorners[c] = glm::vec3(item.LocalToWorld * glm::vec4(local[c], 1.0f));
    renderList.push_back(item);
  }
  return renderList;
}

}  // namespace Engine::UI
