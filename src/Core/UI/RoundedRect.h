#pragma once
// A filled rectangle with rounded corners, drawn as a triangle mesh: one radius for all
// corners or four (right-top, left-top, left-bottom, right-bottom), corners tessellated by
// their on-screen size, and an optional one-pixel soft fringe on the curves.
//
// What a UI graphic gets from its canvas arrives here as plain inputs: the rectangle's size
// and pivot, the colour, and the scale factor of the canvas it is on. The canvas sets them
// and calls BuildMesh whenever IsMeshDirty says so.

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/UI/Mesh.h"

namespace Core::UI {

// Size in canvas units; the pivot as a fraction of the size (0.5, 0.5: the centre).
struct GraphicRect {
  float Width = 100;
  float Height = 100;
  glm::vec2 Pivot{0.5f, 0.5f};

  friend bool operator==(const GraphicRect&, const GraphicRect&) = default;
};

class RoundedRect {
 public:
  static constexpr float halfPi = 1.5707964f;
  static constexpr float quarterPi = 0.7853982f;
  // Radii at or below this make a sharp corner.
  static constexpr float radiusMin = 0.001f;
  static constexpr int RT = 0;
  static constexpr int LT = 1;
  static constexpr int LB = 2;
  static constexpr int RB = 3;

  bool SmoothEdge() const { return smoothEdge; }
  void SetSmoothEdge(bool value);

  // One value for every corner, or four in corner order. Two or three values are not a
  // valid set; the missing corners then read as sharp.
  const std::vector<float>& Radius() const { return radius; }
  bool IsSameRadius() const { return radius.size() == 1; }
  void SetRadius(float commonRadius);
  void SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom);

  float UnitsPerPixel() const { return unitsPerPixel; }
  // From the canvas scale factor (none, or not positive: one unit per pixel).
  void UpdatePixelsPerUnit();
  int RadiusToSegmentsCount(float cornerRadius) const;

  // Replaces vh's contents with the shape.
  void BuildMesh(Engine::UI::Mesh& vh);
  void AddVertex(Engine::UI::Mesh& vh, glm::vec2 position, std::uint32_t& nextIndex) const;
  void AddRadius(Engine::UI::Mesh& vh, glm::vec2 center, float cornerRadius, int corner, int segmentsCount,
                 std::uint32_t& nextIndex) const;

  const GraphicRect& Rect() const { return rect; }
  void SetRect(const GraphicRect& value);
  const Engine::Color& GetColor() const { return color; }
  void SetColor(const Engine::Color& value);
  // The canvas the graphic is on, by its scale factor; nullopt when it is on none.
  void SetCanvasScaleFactor(std::optional<float> scaleFactor);
  bool IsMeshDirty() const { return meshDirty; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("smoothEdge", &RoundedRect::smoothEdge),
                      Engine::Field("radius", &RoundedRect::radius)};
  }

 private:
  bool smoothEdge = true;
  std::vector<float> radius{0.0f};
  float unitsPerPixel = 1;
  GraphicRect rect;
  Engine::Color color;
  std::optional<float> canvasScaleFactor;
  bool meshDirty = true;
};

}  // namespace Core::UI
