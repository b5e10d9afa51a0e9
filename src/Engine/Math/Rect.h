/*
 * Keeps a corner and a size as plain floats and works out the far edges, the centre and
 * containment from them on each call.
 */
#pragma once
// An axis-aligned rectangle: its lower-left corner and its size.

#include <glm/vec2.hpp>

namespace Engine {

struct Rect {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}

  constexpr float XMax() const { return X + Width; }
  constexpr float YMax() const { return Y + Height; }
  constexpr glm::vec2 Position() const { return {X, Y}; }
  constexpr glm::vec2 Size() const { return {Width, Height}; }
  constexpr glm::vec2 Center() const { return {X + Width / 2, Y + Height / 2}; }
  // Both edges included.
  constexpr bool Contains(glm::vec2 point) const {
    // X 2 with Width 3 accepts x from 2 to 5; a negative Width puts XMax below X, so no point
    // passes.
    return point.x >= X && point.x <= XMax() && point.y >= Y && point.y <= YMax();
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
