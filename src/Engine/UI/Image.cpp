/*
 * Builds an image's mesh: a full quad, a quad cut along one axis, or a fan of triangles around the
 * centre. PopulateMesh picks among them and records the fill settings it used; IsMeshStale
 * compares that record with the current ones. This is why the fill setters only store their value.
 * DrawRect narrows the rectangle to the sprite's shape.
 */
#include "Engine/UI/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;

// The point of the square [-1, 1]^2's outline seen from its centre at angle theta.
glm::vec2 OnSquare(float theta) {
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  // Dividing by the larger part puts the point on an edge: 30 degrees gives (1, 0.577). The larger
  // part is at least about 0.707, so it is never zero.
  const float m = std::max(std::abs(c), std::abs(s));
  return {c / m, s / m};
}

}  // namespace

void Image::SetType(ImageType value) {
  if (type == value) return;
  type = value;
  LayoutRebuilder::MarkLayoutForRebuild(*this);
}
void Image::SetFillMethod(FillMethod value) { fillMethod = value; }
void Image::SetFillOrigin(int value) { fillOrigin = value; }
// std::clamp would let NaN through, so anything not finite, infinity included, becomes 0.
void Image::SetFillAmount(float value) { fillAmount = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }
void Image::SetFillClockwise(bool value) { fillClockwise = value; }

float Image::PreferredSize(Axis axis) const {
  const float size = axis == Axis::Horizontal ? spriteSize.x : spriteSize.y;
  return size > 0.0f ? size : -1.0f;
}

bool Image::IsMeshStale() const { return Current() != built; }

Rect Image::DrawRect() const {
  Rect rect = Graphic::DrawRect();
  // Written as negated comparisons so that NaN also keeps the plain rectangle; the height check
  // guards the division below.
  if (!preserveAspect || !(spriteSize.x > 0.0f) || !(spriteSize.y > 0.0f) || !(rect.Height > 0.0f)) return rect;
  const RectTransform* rectTransform = FindRectTransform();
  const glm::vec2 pivot = rectTransform != nullptr ? rectTransform->Pivot() : glm::vec2(0.5f);
  const float spriteRatio = spriteSize.x / spriteSize.y;
  const float rectRatio = rect.Width / rect.Height;
  // The largest rectangle of the sprite's shape inside, kept at the pivot.
  if (spriteRatio > rectRatio) {
    // A 200 x 100 sprite in a 100 x 100 rectangle gets height 50; with pivot 0.5 the freed 50
    // moves Y by 25. Pivot 0 keeps the lower edge in place.
    const float oldHeight = rect.Height;
    rect.Height = rect.Width / spriteRatio;
    rect.Y += (oldHeight - rect.Height) * pivot.y;
  } else {
    const float oldWidth = rect.Width;
    rect.Width = rect.Height * spriteRatio;
    rect.X += (oldWidth - rect.Width) * pivot.x;
  }
  return rect;
}

void Image::PopulateMesh(Mesh& mesh, const MeshBuildContext& context) {
  // Recorded before the empty case returns, or an image filled to 0 would stay stale.
  built = Current();
  const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
  // A full pie is drawn as a quad too, so FillRadial gets a sweep short of a whole turn.
  if (type == ImageType::Simple || amount >= 1.0f) {
    AddQuad(mesh, context.LocalRect, context.Color);
  } else if (amount <= 0.0f) {
    return;
  } else if (fillMethod == FillMethod::Radial360) {
    FillRadial(mesh, context);
  } else {
    FillLinear(mesh, context);
  }
}

// Cuts the rectangle and the texture coordinates by the same share, so the sprite is uncovered,
// not squeezed. A quarter from the right of a 200 wide rectangle is 50 wide, starts 150 in and
// spans u 0.75 to 1.
void Image::FillLinear(Mesh& mesh, const MeshBuildContext& context) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  const Rect& full = context.LocalRect;
  Rect part = full;
  glm::vec2 uvMin(0.0f);
  glm::vec2 uvMax(1.0f);
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  const bool fromEnd = fillOrigin == 1;
  if (axis == 0) {
    part.Width = full.Width * amount;
    if (fromEnd) part.X = full.X + full.Width - part.Width;
  } else {
    part.Height = full.Height * amount;
    if (fromEnd) part.Y = full.Y + full.Height - part.Height;
  }
  uvMin[axis] = fromEnd ? 1.0f - amount : 0.0f;
  uvMax[axis] = fromEnd ? 1.0f : amount;
  AddQuad(mesh, part, context.Color, uvMin, uvMax);
}

void Image::FillRadial(Mesh& mesh, const MeshBuildContext& context) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  const Rect& rect = context.LocalRect;
  const glm::vec2 center = rect.Center();
  const glm::vec2 half = rect.Size() * 0.5f;
  constexpr std::array<float, 4> originAngles = {-0.5f * Pi, 0.0f, 0.5f * Pi, Pi};
  const float start = originAngles[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
  // Angles grow counter-clockwise, so a clockwise fill runs through them backwards.
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * TwoPi;

  // Offsets from the start (along the sweep) of the outline points: the start, the square's
  // corners passed on the way, the end.
  std::array<float, 6> offsets{};
  std::size_t count = 0;
  offsets[count++] = 0.0f;
  for (int k = 0; k < 4; ++k) {
    const float corner = 0.25f * Pi + 0.5f * Pi * static_cast<float>(k);
    // std::fmod keeps the sign of its first argument, hence the added turn: clockwise from the
    // bottom (-90 degrees), the corner at 45 gives -135, so 225.
    float offset = std::fmod(sign * (corner - start), TwoPi);
    if (offset < 0.0f) offset += TwoPi;
    // Strict on both sides: a corner on the start or the end would make an empty triangle.
    if (offset > 0.0f && offset < sweep) offsets[count++] = offset;
  }
  // Corners may come out of order: half a pie clockwise from the bottom collects 135, then 45. The
  // start at index 0 stays put.
  for (std::size_t i = 2; i < count; ++i) {
    for (std::size_t j = i; j > 1 && offsets[j] < offsets[j - 1]; --j) std::swap(offsets[j], offsets[j - 1]);
  }
  // Needs no sorting, as the corners kept are all below it.
  offsets[count++] = sweep;

  // Angles are taken on the square and stretched afterwards, so corners meet the rectangle's own
  // corners whatever its shape.
  const auto at = [&](glm::vec2 unit) { return glm::vec3(center + unit * half, 0.0f); };
  const auto uv = [](glm::vec2 unit) { return (unit + glm::vec2(1.0f)) * 0.5f; };
  const std::uint32_t hub = mesh.AddVertex(at(glm::vec2(0.0f)), context.Color, glm::vec2(0.5f));
  for (std::size_t i = 0; i < count; ++i) {
    const glm::vec2 unit = OnSquare(start + sign * offsets[i]);
    mesh.AddVertex(at(unit), context.Color, uv(unit));
  }
  // The outline points follow the hub's index; count of them make count - 1 triangles.
  for (std::uint32_t i = 1; i < count; ++i) {
    // Counter-clockwise on screen either way.
    if (fillClockwise) {
      mesh.AddTriangle(hub, hub + i + 1, hub + i);
    } else {
      mesh.AddTriangle(hub, hub + i, hub + i + 1);
    }
  }
}

}  // namespace Engine::UI
