/*
 * Draws the scenes' visuals as 2D triangles, with lighting, clipping and projection done on the
 * CPU. Draw stores the camera's data in members, then AddVisual turns each visual into shaded
 * geometry in shared vertex and index arrays. No depth buffer is used: each shape remembers its
 * index range, and the ranges are sorted before they go to the batch, with the labels drawn last
 * on top. The helpers read the state Draw sets up, so they work only within a Draw call.
 */
#include "Frontend/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Object/Transform.h"
#include "Engine/Rendering/Visual.h"
#include "Engine/Scene/SceneManager.h"
#include "Frontend/GeometryBatch.h"
#include "Frontend/TextTextureCache.h"

namespace Frontend {

namespace {

using Engine::Color;
using Engine::Rendering::Visual;
using Engine::Rendering::VisualShape;

constexpr int CylinderSegments = 24;
constexpr int SphereSegments = 32;
// Ambient and Diffuse add up to 1, so a face turned straight to the light keeps its full colour.
constexpr float Ambient = 0.58f;
constexpr float Diffuse = 0.42f;
constexpr float TwoPi = 6.28318531f;
// How much larger than the view the guard band is, per side.
constexpr float GuardBand = 2;

// Towards the light: from above, a little from the left and from the viewer's side.
const glm::vec3 ToLight = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));

// Intensity may exceed 1, as for a sphere's highlight, so the channels are capped. Alpha is left
// alone.
Color Lit(const Color& color, float intensity) {
  return {std::min(1.0f, color.R * intensity), std::min(1.0f, color.G * intensity), std::min(1.0f, color.B * intensity),
          color.A};
}

// A normal 60 degrees from the light gives 0.58 + 0.42 * 0.5 = 0.79 of the colour. Faces turned
// away stop at 0.58.
Color Shade(const Color& color, const glm::vec3& normal) {
  return Lit(color, Ambient + Diffuse * std::max(0.0f, glm::dot(normal, ToLight)));
}

SDL_Color ToSdl(const Color& color) {
  const auto channel = [](float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(color.R), channel(color.G), channel(color.B), channel(color.A)};
}

glm::vec3 Point(const glm::mat4& model, const glm::vec3& local) { return glm::vec3(model * glm::vec4(local, 1.0f)); }

glm::vec3 Normal(const glm::mat3& normalMatrix, const glm::vec3& local) {
  const glm::vec3 n = normalMatrix * local;
  const float length = glm::length(n);
  // A zero or NaN length fails this test and yields straight up instead of a division by zero.
  return length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace

// Distance along the viewing direction, not to the camera itself; negative behind the camera.
float WorldRenderer::ViewDepth(const glm::vec3& world) const { return glm::dot(world - cameraPosition, cameraForward); }

// Orthographic view rays all run along cameraForward, so the point does not matter. In perspective
// the ray runs from the camera to the point, so one normal can face the viewer in one place and
// not in another.
bool WorldRenderer::Faces(const glm::vec3& worldPoint, const glm::vec3& worldNormal) const {
  if (camera->Orthographic()) return glm::dot(worldNormal, cameraForward) < 0.0f;
  return glm::dot(worldNormal, worldPoint - cameraPosition) < 0.0f;
}

// Called after clipping, because a perspective projection has no usable result for a point at or
// behind the camera.
SDL_Vertex WorldRenderer::Project(const Corner& corner) const {
  SDL_Vertex vertex{};
  vertex.position = mapping.ToOutput(camera->WorldToScreenPoint(corner.World));
  // Whole pixels, as for the canvases: no seams between faces from the software rasteriser.
  vertex.position = {std::round(vertex.position.x), std::round(vertex.position.y)};
  vertex.color = ToSdl(corner.Color);
  return vertex;
}

void WorldRenderer::Draw(Engine::Application& app, const Engine::Camera& viewer, const ScreenMapping& screenMapping) {
  camera = &viewer;
  mapping = screenMapping;
  const Engine::Transform& transform = viewer.GetTransform();
  cameraPosition = transform.Position();
  cameraForward = transform.Forward();
  nearPlane = viewer.NearClipPlane();
  // Only perspective can throw points near the camera far off the screen, so an orthographic view
  // needs just the near plane.
  clipToGuardBand = !viewer.Orthographic();
  if (clipToGuardBand) {
    // The tangent is how far the view reaches upwards at depth 1: 0.577 for 60 degrees, doubled to
    // 1.155 by GuardBand.
    const float up = std::tan(glm::radians(viewer.FieldOfView()) * 0.5f) * GuardBand;
    const float across = up * viewer.Aspect();
    const glm::vec3 right = transform.Right();
    const glm::vec3 upward = transform.Up();
    // Inward normals of four planes through the camera. For the first, a point x to the right at
    // depth d gives x + d * across, negative once it is too far left. They are not unit length,
    // which does no harm because clipping against them uses offset 0 and needs only signs and
    // ratios.
    guardBand = {right + cameraForward * across, -right + cameraForward * across, upward + cameraForward * up,
                 -upward + cameraForward * up};
  }
  vertices.clear();
  indices.clear();
  shapes.clear();
  labels.clear();

  visuals.clear();
  Engine::SceneManager& scenes = app.Scenes();
  for (std::size_t i = 0; i < scenes.SceneCount(); ++i) scenes.GetSceneAt(i).FindObjectsOfType(visuals);
  scenes.DontDestroyOnLoadScene().FindObjectsOfType(visuals);
  // Labels grow and shrink with the screen as a canvas that keeps the portrait layout in view.
  const Engine::Screen& screen = app.GetScreen();
  // The smaller ratio wins: a screen twice the default width at the default height keeps a scale
  // of 1.
  const float labelScale = std::min(static_cast<float>(screen.Width()) / Engine::Screen::DefaultWidth,
                                    static_cast<float>(screen.Height()) / Engine::Screen::DefaultHeight);
  for (const Visual* visual : visuals) {
    if (!visual->IsActiveAndEnabled()) continue;
    // The layer number selects one bit of the mask: layer 3 is tested with 1 << 3 = 8.
    if ((viewer.CullingMask() & (1u << static_cast<unsigned>(visual->GetGameObject().GetLayer()))) == 0) continue;
    AddVisual(*visual, labelScale);
  }

  order.clear();
  for (const Shape& shape : shapes) {
    // These pointers stay valid because shapes does not grow again until the next Draw.
    if (shape.IndexCount > 0) order.push_back(&shape);
  }
  // Painter's order: markers first, lower before higher, then solids from far to near so nearer
  // ones cover them. Markers of equal height are ordered by depth, and the stable sort keeps the
  // visuals' order for full ties.
  std::stable_sort(order.begin(), order.end(), [](const Shape* a, const Shape* b) {
    if (a->Flat != b->Flat) return a->Flat;
    if (a->Flat && a->Height != b->Height) return a->Height < b->Height;
    return a->Depth > b->Depth;
  });
  const int first = batch.Begin(nullptr);
  // All vertices go in first and in their original order, because the indices count from the first
  // of them. Only the triangles are reordered.
  for (const SDL_Vertex& vertex : vertices) batch.Vertex(vertex);
  for (const Shape* shape : order) {
    for (std::size_t i = shape->FirstIndex; i + 2 < shape->FirstIndex + shape->IndexCount; i += 3) {
      batch.Triangle(first + indices[i], first + indices[i + 1], first + indices[i + 2]);
    }
  }
  DrawLabels();
}

void WorldRenderer::AddVisual(const Visual& visual, float labelScale) {
  const glm::mat4 model = visual.ShapeToWorldMatrix();
  const glm::vec3 centre = Point(model, glm::vec3(0.0f));
  Shape shape;
  // One depth per shape, taken at its centre: shapes are sorted whole, never split where they
  // intersect.
  shape.Depth = ViewDepth(centre);
  shape.Flat = visual.Shape() == VisualShape::Marker;
  shape.Height = centre.y;
  shape.FirstIndex = indices.size();
  shapes.push_back(shape);
  switch (visual.Shape()) {
    case VisualShape::Box:
      AddBox(model, visual.GetColor());
      break;
    case VisualShape::Cylinder:
      AddCylinder(model, visual.GetColor());
      break;
    case VisualShape::Sphere:
      AddSphere(model, visual.GetColor());
      break;
    case VisualShape::Marker:
      AddMarker(model, visual.GetColor());
      break;
  }
  // Whatever the Add method appended belongs to this shape. The count is 0 when everything was
  // culled or clipped, and Draw then skips it.
  shapes.back().IndexCount = indices.size() - shapes.back().FirstIndex;

  // The label is judged by its own anchor, so it can show even when its shape yielded no
  // triangles.
  if (visual.Label().empty()) return;
  const glm::vec3 anchor = visual.LabelAnchor();
  const float depth = ViewDepth(anchor);
  if (depth < nearPlane || depth > camera->FarClipPlane()) return;
  Label label;
  label.Depth = depth;
  label.At = mapping.ToOutput(camera->WorldToScreenPoint(anchor));
  // Only the address is kept, so the visual's label must not change before DrawLabels runs at the
  // end of the same Draw.
  label.Text = &visual.Label();
  // A size of 20 with labelScale 1.5 and a mapping scale of 1 gives 30 pixels. Results under 6 are
  // raised to 6.
  label.PixelSize = std::max(6, static_cast<int>(std::lround(visual.LabelSize() * labelScale * mapping.Scale().y)));
  label.Color = visual.LabelColor();
  labels.push_back(label);
}

// Bits 0, 1 and 2 of a corner's number choose the sign of x, y and z, so corner 5 is at +x, -y,
// +z. The faces follow the order of the normals: 1, 3, 7 and 5 all have bit 0 set and go round the
// +x side.
void WorldRenderer::AddBox(const glm::mat4& model, const Color& color) {
  static constexpr std::array<std::array<int, 4>, 6> faces{{
      {1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}}};
  static constexpr std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                                    glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
  std::array<glm::vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    corners[static_cast<std::size_t>(i)] =
        Point(model, glm::vec3((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f, (i & 4) != 0 ? 0.5f : -0.5f));
  }
  // The inverse transpose keeps normals perpendicular to their faces when the axes are scaled
  // differently.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const glm::vec3 normal = Normal(normalMatrix, normals[f]);
    const glm::vec3 at = corners[static_cast<std::size_t>(faces[f][0])];
    // The face is flat, so one corner answers for all of it. The front faces of a box do not
    // overlap on screen, so once the back ones are gone the rest need no sorting.
    if (!Faces(at, normal)) continue;
    const Color shaded = Shade(color, normal);
    std::array<Corner, 4> face{};
    for (std::size_t k = 0; k < 4; ++k) face[k] = {corners[static_cast<std::size_t>(faces[f][k])], shaded};
    AddPolygon(face);
  }
}

void WorldRenderer::AddCylinder(const glm::mat4& model, const Color& color) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  std::array<Corner, CylinderSegments> cap{};
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? 0.5f : -0.5f;
    const glm::vec3 normal = Normal(normalMatrix, glm::vec3(0.0f, side == 0 ? 1.0f : -1.0f, 0.0f));
    const glm::vec3 centre = Point(model, glm::vec3(0.0f, y, 0.0f));
    // As with the box, dropping the parts that face away lets the caps and side strips go out in
    // any order.
    if (!Faces(centre, normal)) continue;
    const Color shaded = Shade(color, normal);
    for (int i = 0; i < CylinderSegments; ++i) {
      // The bottom runs the other way round, so both caps are wound alike as seen from outside.
      const int k = side == 0 ? i : CylinderSegments - 1 - i;
      const float angle = TwoPi * static_cast<float>(k) / CylinderSegments;
      cap[static_cast<std::size_t>(i)] = {Point(model, glm::vec3(0.5f * std::cos(angle), y, 0.5f * std::sin(angle))),
                                          shaded};
    }
    AddPolygon(cap);
  }
  for (int i = 0; i < CylinderSegments; ++i) {
    const float a0 = TwoPi * static_cast<float>(i) / CylinderSegments;
    const float a1 = TwoPi * static_cast<float>(i + 1) / CylinderSegments;
    // A strip is tested at its middle: the first spans 0 to 15 degrees and is tested at 7.5.
    const float mid = (a0 + a1) * 0.5f;
    const glm::vec3 midNormal = Normal(normalMatrix, glm::vec3(std::cos(mid), 0.0f, std::sin(mid)));
    const glm::vec3 at = Point(model, glm::vec3(0.5f * std::cos(mid), 0.0f, 0.5f * std::sin(mid)));
    if (!Faces(at, midNormal)) continue;
    // Each edge shaded by its own normal: the side reads as round.
    const Color c0 = Shade(color, Normal(normalMatrix, glm::vec3(std::cos(a0), 0.0f, std::sin(a0))));
    const Color c1 = Shade(color, Normal(normalMatrix, glm::vec3(std::cos(a1), 0.0f, std::sin(a1))));
    const std::array<Corner, 4> quad{
        Corner{Point(model, glm::vec3(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0))), c0},
        Corner{Point(model, glm::vec3(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1))), c1},
        Corner{Point(model, glm::vec3(0.5f * std::cos(a1), 0.5f, 0.5f * std::sin(a1))), c1},
        Corner{Point(model, glm::vec3(0.5f * std::cos(a0), 0.5f, 0.5f * std::sin(a0))), c0}};
    AddPolygon(quad);
  }
}

// Draws a shaded disc on the screen rather than a mesh: a fan of triangles from a bright hub to a
// darker rim.
void WorldRenderer::AddSphere(const glm::mat4& model, const Color& color) {
  const glm::vec3 centre = Point(model, glm::vec3(0.0f));
  // Each column's length is the scale along one axis and the largest counts, so scales of 1, 2 and
  // 1 give a radius of 1.
  const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                        glm::length(glm::vec3(model[2]))});
  const float depth = ViewDepth(centre);
  // Spheres are not clipped: one that reaches over the near plane is dropped whole.
  if (depth - radius < nearPlane || depth - radius > camera->FarClipPlane()) return;
  const glm::vec3 up = camera->GetTransform().Up();
  const SDL_FPoint middle = mapping.ToOutput(camera->WorldToScreenPoint(centre));
  const SDL_FPoint top = mapping.ToOutput(camera->WorldToScreenPoint(centre + up * radius));
  // Projecting a point one radius up the camera's axis turns the radius into pixels, with
  // perspective and output scale included.
  const float pixels = std::hypot(top.x - middle.x, top.y - middle.y);
  // The negated comparison also rejects NaN.
  if (!(pixels > 0.25f)) return;
  const auto first = static_cast<int>(vertices.size());
  // The brightest spot leans towards the light; the rim is in shadow.
  SDL_Vertex hub{};
  // Output y runs down, so this is up and to the left. The hub lies about 0.48 radii from the
  // middle, inside the rim, so the fan does not fold over.
  hub.position = {std::round(middle.x - 0.32f * pixels), std::round(middle.y - 0.36f * pixels)};
  hub.color = ToSdl(Lit(color, 1.22f));
  vertices.push_back(hub);
  for (int i = 0; i < SphereSegments; ++i) {
    const float angle = TwoPi * static_cast<float>(i) / SphereSegments;
    SDL_Vertex rim{};
    rim.position = {std::round(middle.x + pixels * std::cos(angle)), std::round(middle.y + pixels * std::sin(angle))};
    // Lit a little on the light's side of the rim too.
    const float towardsLight = 0.5f - 0.5f * (std::cos(angle) * 0.66f + std::sin(angle) * 0.75f);
    // At the lower right towardsLight is near 0 and the rim gets half the colour; at the upper
    // left it is near 1 and the rim gets 0.75.
    rim.color = ToSdl(Lit(color, 0.5f + 0.25f * towardsLight));
    vertices.push_back(rim);
  }
  for (int i = 0; i < SphereSegments; ++i) {
    indices.push_back(first);
    indices.push_back(first + 1 + i);
    // The modulo closes the circle: the last triangle joins rim vertex 31 to rim vertex 0.
    indices.push_back(first + 1 + (i + 1) % SphereSegments);
  }
}

// A flat square in the local xz plane, in its plain colour. It has no Faces test, so it is added
// from below as well.
void WorldRenderer::AddMarker(const glm::mat4& model, const Color& color) {
  const std::array<Corner, 4> quad{Corner{Point(model, glm::vec3(-0.5f, 0.0f, -0.5f)), color},
                                   Corner{Point(model, glm::vec3(0.5f, 0.0f, -0.5f)), color},
                                   Corner{Point(model, glm::vec3(0.5f, 0.0f, 0.5f)), color},
                                   Corner{Point(model, glm::vec3(-0.5f, 0.0f, 0.5f)), color}};
  AddPolygon(quad);
}

// The corners must form a convex polygon in order, because both the clipping and the fan rely on
// it.
void WorldRenderer::AddPolygon(std::span<const Corner> corners) {
  // The far plane only drops whole polygons.
  bool anyBeforeFar = false;
  for (const Corner& corner : corners) {
    if (ViewDepth(corner.World) <= camera->FarClipPlane()) anyBeforeFar = true;
  }
  if (!anyBeforeFar) return;
  clipOut.assign(corners.begin(), corners.end());
  // ClipAgainst reads clipIn and writes clipOut, so a swap before each pass feeds it the previous
  // result.
  clipIn.swap(clipOut);
  ClipAgainst(cameraForward, nearPlane);
  if (clipToGuardBand) {
    for (const glm::vec3& side : guardBand) {
      if (clipOut.size() < 3) break;
      clipIn.swap(clipOut);
      ClipAgainst(side, 0.0f);
    }
  }
  if (clipOut.size() < 3) return;
  const auto first = static_cast<int>(vertices.size());
  for (const Corner& corner : clipOut) vertices.push_back(Project(corner));
  // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. Each plane can add one corner, so a
  // quad can come out of all five planes with nine.
  for (int i = 1; i + 1 < static_cast<int>(clipOut.size()); ++i) {
    indices.push_back(first);
    indices.push_back(first + i);
    indices.push_back(first + i + 1);
  }
}

// Keeps the part of clipIn whose distance along normal from the camera is at least offset. Colours
// are interpolated along with positions, so a cut does not change the shading.
void WorldRenderer::ClipAgainst(const glm::vec3& normal, float offset) {
  // Sutherland-Hodgman: one plane, a convex polygon.
  clipOut.clear();
  for (std::size_t i = 0; i < clipIn.size(); ++i) {
    const Corner& a = clipIn[i];
    // The modulo includes the edge from the last corner back to the first.
    const Corner& b = clipIn[(i + 1) % clipIn.size()];
    const float da = glm::dot(a.World - cameraPosition, normal) - offset;
    const float db = glm::dot(b.World - cameraPosition, normal) - offset;
    if (da >= 0.0f) clipOut.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) {
      // With da 3 and db -1 the cut lies at t = 3 / 4 of the edge. The two are on different sides,
      // so the divisor is not 0.
      const float t = da / (da - db);
      const Corner cut{a.World + (b.World - a.World) * t,
                       Color(a.Color.R + (b.Color.R - a.Color.R) * t, a.Color.G + (b.Color.G - a.Color.G) * t,
                             a.Color.B + (b.Color.B - a.Color.B) * t, a.Color.A + (b.Color.A - a.Color.A) * t)};
      clipOut.push_back(cut);
    }
  }
}

void WorldRenderer::DrawLabels() {
  // Far to near, so nearer labels cover farther ones.
  std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.Depth > b.Depth; });
  for (const Label& label : labels) {
    const TextTextureCache::Entry* entry = texts.Get(*label.Text, label.PixelSize, true);
    if (entry == nullptr) continue;
    const float width = static_cast<float>(entry->Width);
    const float height = static_cast<float>(entry->Height);
    const float left = std::round(label.At.x - width * 0.5f);
    // The anchor is the text's bottom centre: 40 by 16 pixels at (100, 50) starts at (80, 34).
    const float top = std::round(label.At.y - height);
    // A soft shadow keeps light labels readable over a light ground.
    const std::array<std::pair<SDL_FPoint, SDL_Color>, 2> passes{
        std::pair{SDL_FPoint{left + 1.0f, top + 1.0f}, SDL_Color{0, 0, 0, static_cast<Uint8>(150 * label.Color.A)}},
        std::pair{SDL_FPoint{left, top}, ToSdl(label.Color)}};
    // The shadow comes first so the text covers it. Its alpha is 150 times the label's, so both
    // fade together.
    for (const auto& [at, color] : passes) {
      const SDL_Vertex quad[4] = {{{at.x, at.y}, color, {0, 0}},
                                  {{at.x + width, at.y}, color, {1, 0}},
                                  {{at.x + width, at.y + height}, color, {1, 1}},
                                  {{at.x, at.y + height}, color, {0, 1}}};
      batch.Quad(entry->Texture, quad);
    }
  }
}

}  // namespace Frontend
