#include "Engine/Rendering/Visual.h"

#include <glm/ext/matrix_transform.hpp>

#include "Engine/Object/Transform.h"

namespace Engine::Rendering {

glm::mat4 Visual::ShapeToWorldMatrix() const {
  glm::vec3 extent = size;
  if (shape == VisualShape::Sphere) extent = glm::vec3(size.x);
  if (shape == VisualShape::Marker) extent.y = 1.0f;
  return glm::scale(glm::translate(GetTransform().LocalToWorldMatrix(), offset), extent);
}

glm::vec3 Visual::LabelAnchor() const {
  const float top = shape == VisualShape::Marker ? 0.0f : 0.5f;
  const glm::vec3 world = glm::vec3(ShapeToWorldMatrix() * glm::vec4(0.0f, top, 0.0f, 1.0f));
  // A little clearance so the text does not sit on the roof.
  return world + glm::vec3(0.0f, 0.25f, 0.0f);
}

}  // namespace Engine::Rendering
