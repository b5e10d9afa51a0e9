/*
 * Builds the mesh of a filled rectangle with rounded corners and an optional transparent fringe
 * that softens them. The setters only store values and set meshDirty; BuildMesh reads them all,
 * fits the radii to the rectangle and clears the flag. Each corner adds its vertices first,
 * through AddRadius or as a single point, and records the indices that the centre quad and the
 * four edge strips then join. The running nextIndex has to match the number of vertices added, or
 * triangles would join the wrong points.
 */
#include "Core/UI/RoundedRect.h"

#include <array>
#include <cmath>

namespace Core::UI {

namespace {

// θ = 0 points up and θ = π/2 right.
glm::vec2 AtAngle(glm::vec2 from, float theta, float distance) {
  return from + glm::vec2(std::sin(theta) * distance, std::cos(theta) * distance);
}

// Scales a pair of radii that do not fit along an edge of the given length.
void FitPair(float& a, float& b, float length) {
  // Keeps the ratio of the two: radii 30 and 50 on an edge of 40 become 15 and 25. The test for a
  // positive sum also keeps the division away from zero.
  const float sum = a + b;
  if (sum > length && sum > 0) {
    const float scale = length / sum;
    a *= scale;
    b *= scale;
  }
}

}  // namespace

void RoundedRect::SetSmoothEdge(bool value) {
  if (smoothEdge == value) return;
  smoothEdge = value;
  meshDirty = true;
}

// A list of one entry means one radius for all corners. Unlike the other setters, both forms mark
// the mesh dirty even when the values are unchanged.
void RoundedRect::SetRadius(float commonRadius) {
  if (radius.size() == 1) {
    radius[0] = commonRadius;
  } else {
    radius.assign(1, commonRadius);
  }
  meshDirty = true;
}

void RoundedRect::SetRadius(float rightTop, float leftTop, float leftBottom, float rightBottom) {
  if (radius.size() != 4) radius.resize(4);
  radius[RT] = rightTop;
  radius[LT] = leftTop;
  radius[LB] = leftBottom;
  radius[RB] = rightBottom;
  meshDirty = true;
}

void RoundedRect::SetRect(const GraphicRect& value) {
  if (rect == value) return;
  rect = value;
  meshDirty = true;
}

void RoundedRect::SetColor(const Engine::Color& value) {
  if (color == value) return;
  color = value;
  meshDirty = true;
}

void RoundedRect::SetCanvasScaleFactor(std::optional<float> scaleFactor) {
  if (canvasScaleFactor == scaleFactor) return;
  canvasScaleFactor = scaleFactor;
  meshDirty = true;
}

void RoundedRect::UpdatePixelsPerUnit() {
  // An unset, non-finite or non-positive factor falls back to one unit per pixel; a factor of 2
  // makes a pixel 0.5 units.
  const bool usable = canvasScaleFactor && std::isfinite(*canvasScaleFactor) && *canvasScaleFactor > 0;
  unitsPerPixel = usable ? 1.0f / *canvasScaleFactor : 1.0f;
}

int RoundedRect::RadiusToSegmentsCount(float cornerRadius) const {
  // Segments grow with the square root of the radius in pixels: 16 pixels give floor(4 * 0.785) +
  // 1 = 4. A negative radius yields NaN and falls back to 1, so callers can divide by the count.
  const float segments = std::floor(std::sqrt(cornerRadius / unitsPerPixel) * quarterPi);
  if (!std::isfinite(segments) || segments < 0) return 1;
  return static_cast<int>(segments) + 1;
}

void RoundedRect::BuildMesh(Engine::UI::Mesh& vh) {
  // Has to run first, since both the segment counts and the fringe depend on unitsPerPixel.
  UpdatePixelsPerUnit();
  vh.Clear();
  meshDirty = false;

  const float w = rect.Width;
  const float h = rect.Height;
  // Puts the pivot at the local origin: width 100 with pivot 0.5 runs from -50 to 50.
  const float left = -rect.Pivot.x * w;
  const float bottom = -rect.Pivot.y * h;
  const float right = left + w;
  const float top = bottom + h;
  const std::array<glm::vec2, 4> corners{glm::vec2(right, top), glm::vec2(left, top), glm::vec2(left, bottom),
                                         glm::vec2(right, bottom)};

  std::array<float, 4> r{};
  for (int k = 0; k < 4; ++k) {
    const auto index = IsSameRadius() ? 0u : static_cast<std::size_t>(k);
    // Entries missing from the list count as 0, a sharp corner.
    r[k] = index < radius.size() ? radius[index] : 0.0f;
  }
  // Every fit can only shrink non-negative radii, so a later edge does not undo an earlier one.
  FitPair(r[LT], r[RT], w);  // top edge
  FitPair(r[LB], r[RB], w);  // bottom edge
  FitPair(r[LB], r[LT], h);  // left edge
  FitPair(r[RB], r[RT], h);  // right edge

  const std::array<glm::vec2, 4> centres{corners[RT] - glm::vec2(r[RT], r[RT]),
                                         corners[LT] + glm::vec2(r[LT], -r[LT]),
                                         corners[LB] + glm::vec2(r[LB], r[LB]),
                                         corners[RB] + glm::vec2(-r[RB], r[RB])};

  // Per corner: its centre vertex, and the first and last vertices of its arc.
  std::array<std::uint32_t, 4> c{};
  std::array<std::uint32_t, 4> s{};
  std::array<std::uint32_t, 4> e{};
  std::uint32_t nextIndex = 0;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t t = nextIndex;
    c[k] = t;
    if (r[k] > radiusMin) {
      const int segments = RadiusToSegmentsCount(r[k]);
      s[k] = t + 1;
      e[k] = t + 1 + static_cast<std::uint32_t>(segments);
      AddRadius(vh, centres[k], r[k], k, segments, nextIndex);
    } else {
      // A sharp corner uses one vertex as centre and as both arc ends; strip triangles that name
      // it twice have no area.
      s[k] = e[k] = t;
      AddVertex(vh, corners[k], nextIndex);
    }
  }

  vh.AddTriangle(c[LB], c[LT], c[RT]);
  vh.AddTriangle(c[RT], c[RB], c[LB]);
  // Top, left, bottom and right strips between the corners.
  for (int k = 0; k < 4; ++k) {
    // Corners run counterclockwise but each arc runs clockwise, so the start of arc k and the end
    // of arc n lie on the same edge. For k = 0 those are the top points of the right and left
    // arcs.
    const int n = (k + 1) % 4;
    vh.AddTriangle(c[k], c[n], s[k]);
    vh.AddTriangle(s[k], e[n], c[n]);
  }
}

void RoundedRect::AddVertex(Engine::UI::Mesh& vh, glm::vec2 position, std::uint32_t& nextIndex) const {
  vh.AddVertex(glm::vec3(position, 0), color, glm::vec2(0));
  ++nextIndex;
}

void RoundedRect::AddRadius(Engine::UI::Mesh& vh, glm::vec2 center, float cornerRadius, int corner,
                            int segmentsCount, std::uint32_t& nextIndex) const {
  // The hub is vertex n, the arc takes n + 1 to n + segments + 1, and the fringe follows. With 4
  // segments that is 6 vertices, or 10 with the fringe.
  const std::uint32_t n = nextIndex;
  const int segments = segmentsCount;
  const auto count = static_cast<float>(segments);
  // Each corner turns a quarter back from the previous one: corner 0 spans 0 to π/2, corner 1
  // spans -π/2 to 0.
  const auto angle = [corner](float u) { return (u - static_cast<float>(corner)) * halfPi; };

  // With separate radii the fan's hub moves toward the corner, along its diagonal.
  const glm::vec2 hub =
      IsSameRadius() ? center : AtAngle(center, (0.5f - static_cast<float>(corner)) * halfPi, cornerRadius / 2);
  vh.AddVertex(glm::vec3(hub, 0), color, glm::vec2(0));

  // The arc's inner points sit a pixel in when the fringe takes over the last pixel.
  const float inner = smoothEdge ? cornerRadius - unitsPerPixel : cornerRadius;
  for (int i = 0; i <= segments; ++i) {
    // The end points keep the full radius so that they meet the straight edges of the strips.
    const float distance = i == 0 || i == segments ? cornerRadius : inner;
    vh.AddVertex(glm::vec3(AtAngle(center, angle(static_cast<float>(i) / count), distance), 0), color, glm::vec2(0));
  }
  for (int i = 0; i < segments; ++i) {
    const auto u = static_cast<std::uint32_t>(i);
    vh.AddTriangle(n, n + u + 1, n + u + 2);
  }
  nextIndex = n + static_cast<std::uint32_t>(segments) + 2;

  if (!smoothEdge) return;
  const std::uint32_t m = n + static_cast<std::uint32_t>(segments) + 2;
  // Far enough out that the fringe's straight edges clear the true arc.
  const float fringe = cornerRadius / std::cos(quarterPi / count);
  const Engine::Color clear = color.WithAlpha(0);
  for (int i = 0; i < segments; ++i) {
    const auto u = static_cast<std::uint32_t>(i);
    vh.AddVertex(glm::vec3(AtAngle(center, angle((static_cast<float>(i) + 0.5f) / count), fringe), 0), clear,
                 glm::vec2(0));
    // Joins an arc segment to its transparent outer point; the second triangle fills the wedge
    // between neighbouring outer points, which the first segment does not have yet.
    vh.AddTriangle(n + u + 2, n + u + 1, m + u);
    if (i > 0) vh.AddTriangle(n + u + 1, m + u - 1, m + u);
  }
  nextIndex = m + static_cast<std::uint32_t>(segments);
}

}  // namespace Core::UI
