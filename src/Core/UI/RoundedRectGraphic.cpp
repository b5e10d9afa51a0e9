/*
 * Keeps the radius and edge settings on the component and copies them into the shape held by its
 * mesh builder. Setters store first and push second, so values set early wait in the fields.
 * Rectangle, colour and canvas scale take another path and are refreshed from the context on each
 * build.
 */
#include "Core/UI/RoundedRectGraphic.h"

namespace Core::UI {

void RoundedRectMeshBuilder::BuildMesh(Engine::UI::Mesh& mesh, const Engine::UI::MeshBuildContext& context) {
  shape.SetRect(GraphicRect{context.LocalRect.Width, context.LocalRect.Height, context.Pivot});
  shape.SetColor(context.Color);
  shape.SetCanvasScaleFactor(context.CanvasScaleFactor);
  shape.BuildMesh(mesh);
}

void RoundedRectGraphic::Awake() {
  MeshGraphic::Awake();
  builder = &EmplaceMeshBuilder<RoundedRectMeshBuilder>();
  Push();
}

const RoundedRect* RoundedRectGraphic::Shape() const { return builder != nullptr ? &builder->Shape() : nullptr; }

void RoundedRectGraphic::SetRadius(float commonRadius) {
  radius.assign(1, commonRadius);
  Push();
}

void RoundedRectGraphic::SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom) {
  radius = {rightTop, leftTop, leftBottom, rightBottom};
  Push();
}

void RoundedRectGraphic::SetSmoothEdge(bool value) {
  smoothEdge = value;
  Push();
}

void RoundedRectGraphic::Push() {
  // Until Awake has made the builder there is nothing to push to; Awake calls this again to catch
  // up.
  if (builder == nullptr) return;
  RoundedRect& shape = builder->Shape();
  shape.SetSmoothEdge(smoothEdge);
  if (radius.size() == 1) {
    shape.SetRadius(radius[0]);
    return;
  }
  // Four corners; a set of another length leaves the corners it lacks sharp.
  const auto at = [this](std::size_t i) { return i < radius.size() ? radius[i] : 0.0f; };
  // For example {8, 4} is passed on as 8, 4, 0, 0, and values past the fourth are ignored.
  shape.SetRadius(at(0), at(1), at(2), at(3));
}

}  // namespace Core::UI
