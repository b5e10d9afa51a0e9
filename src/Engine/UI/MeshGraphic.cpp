/*
 * Fills a graphic's mesh from an owned builder when there is one, otherwise from stored vertex and
 * index lists; replacing either source marks the vertices dirty.
 */
#include "Engine/UI/MeshGraphic.h"

namespace Engine::UI {

void MeshGraphic::SetMesh(std::vector<Vertex> newVertices, std::vector<std::uint32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  SetVerticesDirty();
}

void MeshGraphic::SetMeshBuilder(std::unique_ptr<IMeshBuilder> value) {
  // Destroys the previous builder, so pointers obtained from MeshBuilder() end here. The lists are
  // kept for when the builder is null.
  builder = std::move(value);
  SetVerticesDirty();
}

void MeshGraphic::PopulateMesh(Mesh& mesh, const MeshBuildContext& context) {
  if (builder != nullptr) {
    builder->BuildMesh(mesh, context);
    return;
  }
  // This path appends without clearing, so the indices match only if mesh arrives empty.
  mesh.Reserve(vertices.size(), indices.size() / 3);
  for (const Vertex& vertex : vertices) mesh.AddVertex(vertex.Position, vertex.Color, vertex.Uv);
  const auto count = static_cast<std::uint32_t>(vertices.size());
  // Whole triangles whose corners exist; a stray index would read past the vertices.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] < count && indices[i + 1] < count && indices[i + 2] < count) {
      mesh.AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
    }
  }
}

}  // namespace Engine::UI
