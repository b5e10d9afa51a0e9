#pragma once
// A graphic with a custom mesh: either vertex and index lists given outright, or a mesh
// builder it owns (a rounded rectangle, a switch knob) that is asked again whenever the
// graphic is dirty, its rectangle, colour or canvas scale changed, or the builder says its
// own settings changed. Vertices are in the graphic's local space (the pivot at the origin).

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/UI/Graphic.h"
#include "Engine/UI/MeshBuilder.h"

namespace Engine::UI {

class MeshGraphic : public Graphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::Mesh; }

  // Draws these lists (three indices per triangle); vertex colours are used as given.
  void SetMesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // Builds the mesh with builder from now on; null goes back to the lists.
  void SetMeshBuilder(std::unique_ptr<IMeshBuilder> builder);
  template <class B, class... Args>
  B& EmplaceMeshBuilder(Args&&... args) {
    auto made = std::make_unique<B>(std::forward<Args>(args)...);
    B& result = *made;
    SetMeshBuilder(std::move(made));
    return result;
  }
  IMeshBuilder* MeshBuilder() const { return builder.get(); }

  static constexpr auto Fields() { return Graphic::Fields(); }

 protected:
  void PopulateMesh(Mesh& mesh, const MeshBuildContext& context) override;
  bool IsMeshStale() const override { return builder != nullptr && builder->IsMeshDirty(); }

 private:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::unique_ptr<IMeshBuilder> builder;
};

}  // namespace Engine::UI
