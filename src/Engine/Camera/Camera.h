#pragma once
// A view into the world: a perspective (vertical field of view) or orthographic projection
// from its object's transform, over the whole screen of its application.
//
// Handedness: the world is left-handed (+X right, +Y up, +Z forward, as the scene files
// say), and the camera looks down its transform's +Z with +Y up. View space keeps those axes
// (no flip), so a point in front of the camera has a positive view z and the projection is
// glm's left-handed one with depth -1..1. Screen points are pixels from the bottom-left
// corner with y up; their z is the distance in front of the camera along its forward axis
// (negative behind it). Viewport points are the same in 0..1.

#include <string_view>
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Object/Component.h"
#include "Engine/Physics/Ray.h"
#include "Engine/Reflection/Fields.h"

namespace Engine {

class Screen;

class Camera : public Component {
 public:
  static constexpr std::string_view MainCameraTag = "MainCamera";

  // The application's main camera (see CameraRegistry::Main); null without one.
  static Camera* Main();

  float FieldOfView() const { return fieldOfView; }
  // Vertical, in degrees; kept within 0.01..179.
  void SetFieldOfView(float degrees);
  float NearClipPlane() const { return nearClipPlane; }
  void SetNearClipPlane(float distance) { nearClipPlane = distance; }
  float FarClipPlane() const { return farClipPlane; }
  void SetFarClipPlane(float distance) { farClipPlane = distance; }
  bool Orthographic() const { return orthographic; }
  void SetOrthographic(bool value) { orthographic = value; }
  // Half the view's height in world units (orthographic only).
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float halfHeight) { orthographicSize = halfHeight; }
  const Color& BackgroundColor() const { return backgroundColor; }
  void SetBackgroundColor(const Color& value) { backgroundColor = value; }
  // Layers it draws and picks (bit 1 << layer).
  unsigned CullingMask() const { return cullingMask; }
  void SetCullingMask(unsigned mask) { cullingMask = mask; }

  // Width over height of the screen.
  float Aspect() const;
  float PixelWidth() const;
  float PixelHeight() const;

  glm::mat4 ProjectionMatrix() const;
  // World to view space; the inverse of the transform without its scale.
  glm::mat4 WorldToCameraMatrix() const;
  glm::mat4 CameraToWorldMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  // From the near plane through the point (orthographic: along forward).
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

  static constexpr auto Fields() {
    return std::tuple{Field("fieldOfView", &Camera::fieldOfView), Field("nearClipPlane", &Camera::nearClipPlane),
                      Field("farClipPlane", &Camera::farClipPlane), Field("orthographic", &Camera::orthographic),
                      Field("orthographicSize", &Camera::orthographicSize),
                      Field("backgroundColor", &Camera::backgroundColor), Field("cullingMask", &Camera::cullingMask)};
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Screen& GetScreen() const;
  // View-space point of a viewport point at view depth z.
  glm::vec3 ViewportToView(const glm::vec3& viewport) const;

  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  unsigned cullingMask = ~0u;
  // The world-to-camera matrix and the placement it was worked out for: labels over many
  // fighters project through a camera that moves far less often than they ask.
  mutable glm::vec3 viewPosition{0.0f};
  mutable glm::quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4 worldToCamera{1.0f};
  mutable bool viewKept = false;
};

}  // namespace Engine
