#pragma once
// What a graphic's mesh is built from, and the small interface a mesh builder offers so a
// MeshGraphic can host shapes made elsewhere (rounded rectangles and the like).

#include <optional>

#include <glm/vec2.hpp>

#include "Engine/Math/Color.h"
#include "Engine/UI/Mesh.h"
#include "Engine/UI/Rect.h"

namespace Engine::UI {

struct MeshBuildContext {
  // The graphic's rectangle in its local space (the pivot at the origin).
  Rect LocalRect;
  glm::vec2 Pivot{0.5f};
  // The graphic's own colour; vertices carry it.
  Engine::Color Color;
  // Of the canvas the graphic is on; nullopt when it is on none.
  std::optional<float> CanvasScaleFactor;
};

class IMeshBuilder {
 public:
  virtual ~IMeshBuilder() = default;
  // Replaces mesh's contents; vertex positions are in the graphic's local space.
  virtual void BuildMesh(Mesh& mesh, const MeshBuildContext& context) = 0;
  // True when the builder's own settings changed since its last BuildMesh.
  virtual bool IsMeshDirty() const { return false; }
};

}  // namespace Engine::UI
