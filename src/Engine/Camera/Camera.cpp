/*
 * Converts points between world, viewport and screen space and builds rays from screen positions,
 * using the object's transform and the application's screen. World and viewport points meet in
 * view space, where the field of view or orthographic size is applied directly, without the
 * projection matrix; screen points differ from viewport ones only by the pixel size. Enabling puts
 * the camera into the application's registry, where Main looks, and disabling takes it out.
 */
#include "Engine/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/CameraRegistry.h"
#include "Engine/Camera/Screen.h"

namespace Engine {

namespace {
// Keeps the perspective divide finite for points on the camera plane.
constexpr float MinDepth = 1e-7f;
}  // namespace

Camera* Camera::Main() {
  Application* app = Application::Current();
  return app != nullptr ? app->Cameras().Main() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // NaN would pass through std::clamp, so non-finite input becomes 60 instead; 200 becomes 179.
  fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 0.01f, 179.0f) : 60.0f;
}

const Screen& Camera::GetScreen() const { return GetApplication().GetScreen(); }

float Camera::Aspect() const { return GetScreen().Aspect(); }
float Camera::PixelWidth() const { return static_cast<float>(GetScreen().Width()); }
float Camera::PixelHeight() const { return static_cast<float>(GetScreen().Height()); }

glm::mat4 Camera::ProjectionMatrix() const {
  const float aspect = Aspect();
  if (orthographic) {
    // With size 5 and aspect 0.5625 the box spans x -2.8125..2.8125 and y -5..5.
    return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::CameraToWorldMatrix() const {
  const Transform& transform = GetTransform();
  return glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
  const Transform& transform = GetTransform();
  const glm::vec3 position = transform.Position();
  const glm::quat rotation = transform.Rotation();
  // The comparison is exact, so any move or turn recomputes the inverse. Projection settings play
  // no part in this matrix, so their setters need not clear viewKept.
  if (!viewKept || position != viewPosition || rotation != viewRotation) {
    worldToCamera = glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
    viewPosition = position;
    viewRotation = rotation;
    viewKept = true;
  }
  return worldToCamera;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 view = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
  float ndcX = 0;
  float ndcY = 0;
  if (orthographic) {
    const float halfHeight = orthographicSize;
    ndcX = view.x / (halfHeight * Aspect());
    ndcY = view.y / halfHeight;
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float depth = view.z;
    // Keeps the sign, so a point just behind the camera stays behind it; the z returned below is
    // the unclamped one.
    if (std::abs(depth) < MinDepth) depth = depth < 0 ? -MinDepth : MinDepth;
    // With a 90 degree field of view, aspect 0.5 and depth 10, view x 2.5 gives 2.5 / (10 * 1 *
    // 0.5) = 0.5, which is viewport x 0.75.
    ndcX = view.x / (depth * tanHalf * Aspect());
    ndcY = view.y / (depth * tanHalf);
  }
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, view.z};
}

// Undoes the projection in WorldToViewportPoint: viewport x 0.75 at depth 10, with 90 degrees and
// aspect 0.5, gives 0.5 * 1 * 0.5 * 10 = 2.5. In perspective, depth 0 collapses every viewport
// point onto the eye.
glm::vec3 Camera::ViewportToView(const glm::vec3& viewport) const {
  const float ndcX = viewport.x * 2.0f - 1.0f;
  const float ndcY = viewport.y * 2.0f - 1.0f;
  if (orthographic) return {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, viewport.z};
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  return {ndcX * tanHalf * Aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  return glm::vec3(CameraToWorldMatrix() * glm::vec4(ViewportToView(viewport), 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  return {screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  return {viewport.x * PixelWidth(), viewport.y * PixelHeight(), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::mat4 toWorld = CameraToWorldMatrix();
  const glm::vec3 nearView = ViewportToView(glm::vec3(viewport, nearClipPlane));
  const glm::vec3 origin = glm::vec3(toWorld * glm::vec4(nearView, 1.0f));
  // The w of 0 leaves the camera's position out, so only the rotation acts on the direction.
  if (orthographic) return Ray(origin, glm::vec3(toWorld * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)));
  // Through the eye: the view-space direction of the point at depth 1.
  const glm::vec3 direction = ViewportToView(glm::vec3(viewport, 1.0f));
  return Ray(origin, glm::vec3(toWorld * glm::vec4(direction, 0.0f)));
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  return ViewportPointToRay(glm::vec2(screen.x / PixelWidth(), screen.y / PixelHeight()));
}

void Camera::OnEnable() { GetApplication().Cameras().Add(*this); }

void Camera::OnDisable() { GetApplication().Cameras().Remove(*this); }

}  // namespace Engine
