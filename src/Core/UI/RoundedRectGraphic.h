#pragma once
// The rounded rectangle as a canvas graphic: a MeshGraphic hosting a RoundedRect, which gets
// the graphic's rectangle, colour and canvas scale before every build. Scenes author it as
// "RoundedRect" with the graphic's fields plus "radius" (one value or four, in the order
// right-top, left-top, left-bottom, right-bottom) and "smoothEdge".

#include <tuple>
#include <vector>

#include "Core/UI/RoundedRect.h"
#include "Engine/UI/MeshGraphic.h"

namespace Core::UI {

// Feeds a RoundedRect from the graphic's build context.
class RoundedRectMeshBuilder final : public Engine::UI::IMeshBuilder {
 public:
  RoundedRect& Shape() { return shape; }
  const RoundedRect& Shape() const { return shape; }

  void BuildMesh(Engine::UI::Mesh& mesh, const Engine::UI::MeshBuildContext& context) override;
  bool IsMeshDirty() const override { return shape.IsMeshDirty(); }

 private:
  RoundedRect shape;
};

class RoundedRectGraphic : public Engine::UI::MeshGraphic {
 public:
  const std::vector<float>& Radius() const { return radius; }
  void SetRadius(float commonRadius);
  void SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom);
  bool SmoothEdge() const { return smoothEdge; }
  void SetSmoothEdge(bool value);
  // The hosted geometry (valid from Awake on).
  const RoundedRect* Shape() const;

  static constexpr auto Fields() {
    return std::tuple_cat(Engine::UI::MeshGraphic::Fields(),
                          std::tuple{Engine::Field("radius", &RoundedRectGraphic::radius),
                                     Engine::Field("smoothEdge", &RoundedRectGraphic::smoothEdge)});
  }

 protected:
  void Awake() override;

 private:
  // Hands the authored settings to the hosted shape.
  void Push();

  std::vector<float> radius{0.0f};
  bool smoothEdge = true;
  RoundedRectMeshBuilder* builder = nullptr;
};

}  // namespace Core::UI
