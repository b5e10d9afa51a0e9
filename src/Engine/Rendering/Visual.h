#pragma once
// How a world object looks in the window: a simple shape in a colour, with an optional label
// floating above it. Art is procedural, so this is all a building, a unit or the ground
// needs; scenes and templates author it ("type": "Visual").
//
// The shape sits at offset in the object's local space and is size big along the local
// axes (so it turns and scales with the transform):
// - Box: a box of size.
// - Cylinder: upright along local Y, size.x and size.z across, size.y high.
// - Sphere: a ball of diameter size.x (drawn as a shaded disc).
// - Marker: a flat rectangle on the local XZ plane, size.x by size.z (ground, tiles,
//   selection rings); markers draw beneath the solid shapes.
// The engine never draws it: it is plain data the front end reads (in the window, or offscreen
// for a screenshot).

#include <array>
#include <string>
#include <tuple>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine::Rendering {

enum class VisualShape { Box, Cylinder, Sphere, Marker };
constexpr auto EnumEntries(VisualShape) {
  return std::array{EnumEntry{"Box", VisualShape::Box}, EnumEntry{"Cylinder", VisualShape::Cylinder},
                    EnumEntry{"Sphere", VisualShape::Sphere}, EnumEntry{"Marker", VisualShape::Marker}};
}

class Visual : public Component {
 public:
  VisualShape Shape() const { return shape; }
  void SetShape(VisualShape value) { shape = value; }
  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  const glm::vec3& Size() const { return size; }
  void SetSize(const glm::vec3& value) { size = value; }
  const glm::vec3& Offset() const { return offset; }
  void SetOffset(const glm::vec3& value) { offset = value; }
  // Empty: no label.
  const std::string& Label() const { return label; }
  void SetLabel(std::string value) { label = std::move(value); }
  const Color& LabelColor() const { return labelColor; }
  void SetLabelColor(const Color& value) { labelColor = value; }
  // In pixels of the portrait phone screen (540 x 960); other screens scale it as a canvas
  // that keeps that layout in view.
  float LabelSize() const { return labelSize; }
  void SetLabelSize(float value) { labelSize = value; }

  // The unit shape (a unit cube or cylinder around the origin, a unit-diameter ball, a unit
  // square on XZ) to world space: the transform, then the offset and the size.
  glm::mat4 ShapeToWorldMatrix() const;
  // Where the label hangs: just above the top of the shape, in world space.
  glm::vec3 LabelAnchor() const;

  static constexpr auto Fields() {
    return std::tuple{Field("shape", &Visual::shape),          Field("color", &Visual::color),
                      Field("size", &Visual::size),            Field("offset", &Visual::offset),
                      Field("label", &Visual::label),          Field("labelColor", &Visual::labelColor),
                      Field("labelSize", &Visual::labelSize)};
  }

 private:
  VisualShape shape = VisualShape::Box;
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  std::string label;
  Color labelColor = Color::White();
  float labelSize = 16;
};

}  // namespace Engine::Rendering
