#pragma once
// Draws the world's Visual components as the camera sees them, with the projection the
// engine picks with (Camera::WorldToScreenPoint), so what is drawn is what is hit.
//
// Markers go first (they lie on the ground; a higher one over a lower one, so a path shows
// on the grass), then the solid shapes far to near by the view depth of their centres; a convex shape shows only its faces that look at the camera, so its
// own faces need no order. Faces are clipped at the near plane and, through a perspective
// lens, at a guard band twice the view's size: ground that reaches far beside or behind the
// camera would otherwise project to coordinates the rasteriser cannot take. Boxes and cylinders are lit
// by one fixed light from above, spheres are shaded discs, and labels are drawn over
// everything in the world, centred above their shapes.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Frontend/ScreenMapping.h"

namespace Engine {
class Application;
class Camera;
namespace Rendering {
class Visual;
}
}  // namespace Engine

namespace Frontend {

class GeometryBatch;
class TextTextureCache;

class WorldRenderer {
 public:
  WorldRenderer(GeometryBatch& geometry, TextTextureCache& textTextures) : batch(geometry), texts(textTextures) {}

  void Draw(Engine::Application& app, const Engine::Camera& camera, const ScreenMapping& mapping);

  // Shapes drawn by the last Draw (tests read it).
  std::size_t ShapeCount() const { return shapes.size(); }

 private:
  struct Shape {
    float Depth = 0;
    // World height of a marker.
    float Height = 0;
    bool Flat = false;
    std::size_t FirstIndex = 0;
    std::size_t IndexCount = 0;
  };
  struct Label {
    float Depth = 0;
    SDL_FPoint At{};
    const std::string* Text = nullptr;
    int PixelSize = 0;
    Engine::Color Color;
  };
  struct Corner {
    glm::vec3 World{0.0f};
    Engine::Color Color;
  };

  void AddVisual(const Engine::Rendering::Visual& visual, float labelScale);
  void AddBox(const glm::mat4& model, const Engine::Color& color);
  void AddCylinder(const glm::mat4& model, const Engine::Color& color);
  void AddSphere(const glm::mat4& model, const Engine::Color& color);
  void AddMarker(const glm::mat4& model, const Engine::Color& color);
  // Clips the convex polygon at the near plane (and, through a perspective lens, at the
  // guard band), projects it and adds it as a fan.
  void AddPolygon(std::span<const Corner> corners);
  // Keeps in clipOut the part of the polygon in clipIn where dot(point - camera, normal) is at
  // least offset.
  void ClipAgainst(const glm::vec3& normal, float offset);
  bool Faces(const glm::vec3& worldPoint, const glm::vec3& worldNormal) const;
  float ViewDepth(const glm::vec3& world) const;
  SDL_Vertex Project(const Corner& corner) const;
  void DrawLabels();

  GeometryBatch& batch;
  TextTextureCache& texts;
  const Engine::Camera* camera = nullptr;
  ScreenMapping mapping;
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
  float nearPlane = 0.3f;
  // Inward normals of the guard band's four sides, planes through the camera.
  std::array<glm::vec3, 4> guardBand{};
  bool clipToGuardBand = false;

  std::vector<Engine::Rendering::Visual*> visuals;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<Shape> shapes;
  std::vector<const Shape*> order;
  std::vector<Label> labels;
  std::vector<Corner> clipIn;
  std::vector<Corner> clipOut;
};

}  // namespace Frontend
