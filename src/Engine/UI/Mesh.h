#pragma once
// A custom UI mesh: vertices (position, colour, texture coordinate) and index triangles, the
// shape a graphic fills when the canvas asks it to. Clear() keeps the lists' capacity, so a
// graphic rebuilt at the same size allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"

namespace Engine::UI {

struct Vertex {
  glm::vec3 Position{0};
  Engine::Color Color;
  glm::vec2 Uv{0};

  friend bool operator==(const Vertex&, const Vertex&) = default;
};

class Mesh {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  void Reserve(std::size_t vertexCount, std::size_t triangleCount) {
    vertices.reserve(vertexCount);
    indices.reserve(triangleCount * 3);
  }

  // Returns the new vertex's index.
  std::uint32_t AddVertex(glm::vec3 position, Engine::Color color, glm::vec2 uv = glm::vec2(0)) {
    vertices.push_back({position, color, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  }

  const std::vector<Vertex>& Vertices() const { return vertices; }
  // Three per triangle.
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  std::size_t VertexCount() const { return vertices.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }

 private:
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

}  // namespace Engine::UI
