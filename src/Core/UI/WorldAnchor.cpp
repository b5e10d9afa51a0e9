/*
 * Projects a world point through a camera and writes the result into the transform of a UI
 * element. OnEnable looks up canvas and camera, caches the rectangles and places the element at
 * once; LateUpdate then places it again and renews the cached rectangles when the parent object's
 * id has changed. Targets are held as references and fetched anew for each placement, so one that
 * has gone switches the component off.
 */
#include "Core/UI/WorldAnchor.h"

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "Core/Logger/Log.h"
#include "Engine/Application.h"

namespace Core::UI {

namespace {

std::string ModeName(Engine::UI::RenderMode mode) {
  for (const auto& entry : EnumEntries(mode)) {
    if (entry.Value == mode) return std::string(entry.Name);
  }
  return std::to_string(static_cast<int>(mode));
}

Engine::ObjectId IdOf(const Engine::GameObject* object) {
  return object != nullptr ? object->GetId() : Engine::ObjectId();
}

}  // namespace

// The anchor is stored before enabling, because OnEnable places the element at once and would
// switch the component off again if it found no anchor.
void WorldAnchor::SetAnchor(Engine::Transform* value) {
  anchor = value;
  SetEnabled(value != nullptr);
}

void WorldAnchor::Awake() { TryUpdateCanvasAndCamera(); }

void WorldAnchor::OnEnable() {
  TryUpdateCanvasAndCamera();
  CacheRects();
  UpdatePosition();
}

void WorldAnchor::LateUpdate() {
  if (IdOf(GetGameObject().GetParent()) != cachedParent) CacheRects();
  UpdatePosition();
}

void WorldAnchor::CacheRects() {
  local = &Engine::UI::RectTransform::Of(GetGameObject());
  parent = local->ParentRect();
  cachedParent = IdOf(GetGameObject().GetParent());
}

// With a canvas, its world camera replaces whatever SetCamera stored, even when it is null, and
// that null starts the search. Without a canvas an earlier camera is kept.
bool WorldAnchor::TryUpdateCanvasAndCamera() {
  Engine::UI::Canvas* nearest = GetGameObject().GetComponentInParent<Engine::UI::Canvas>();
  canvas = nearest != nullptr ? nearest->RootCanvas() : nullptr;
  if (canvas) camera = canvas->WorldCamera();
  if (!camera) {
    for (Engine::Camera* candidate : GetApplication().Cameras().All()) {
      if (candidate->GetGameObject().ActiveInHierarchy()) {
        camera = candidate;
        break;
      }
    }
  }
  return canvas && camera;
}

void WorldAnchor::UpdatePosition() {
  Engine::Transform* target = anchor.Get();
  Engine::UI::Canvas* root = canvas.Get();
  Engine::Camera* view = camera.Get();
  if (target == nullptr || root == nullptr || view == nullptr) {
    SetEnabled(false);
    return;
  }
  const glm::vec3 world = target->TransformPoint(anchorOffset);
  const Engine::UI::RenderMode mode = root->GetRenderMode();
  if (mode != Engine::UI::RenderMode::ScreenSpaceOverlay) {
    Logger::Log::TraceError(Logger::LogTag::UI, this, "Render mode " + ModeName(mode) + " not implemented");
    return;
  }
  const glm::vec3 screen = view->WorldToScreenPoint(world);
  Engine::Transform& transform = GetTransform();
  const Engine::Transform* holder = transform.Parent();
  Engine::UI::RectTransform* above = parent.Get();
  // Without a parent, or when the cached rectangle is not the direct parent's, the shared matrix
  // path below does not apply and the world position is set directly.
  if (holder == nullptr || (above != nullptr && &above->GetTransform() != holder)) {
    glm::vec3 offset = canvasOffset;
    if (above != nullptr) {
      // A w of 0 applies the parent's rotation and scale but not its position: under a scale of 2,
      // a canvasOffset.x of 10 moves the element 20 units.
      offset = glm::vec3(above->GetTransform().LocalToWorldMatrix() * glm::vec4(canvasOffset, 0.0f));
    }
    transform.SetPosition({screen.x + offset.x, screen.y + offset.y, transform.Position().z});
    return;
  }
  // The parent's matrices serve the offset, the depth and the way back into local space (the
  // same arithmetic as Position and SetPosition); the holder stands still, so they are kept.
  const glm::mat4 toWorld = holder->LocalToWorldMatrix();
  const glm::vec3 offset = above != nullptr ? glm::vec3(toWorld * glm::vec4(canvasOffset, 0.0f)) : canvasOffset;
  // The present world depth is carried over, so that placing changes just x and y.
  const float depth = glm::vec3(toWorld * glm::vec4(transform.LocalPosition(), 1.0f)).z;
  const glm::vec4 placed(screen.x + offset.x, screen.y + offset.y, depth, 1.0f);
  transform.SetLocalPosition(glm::vec3(holder->WorldToLocalMatrix() * placed));
}

}  // namespace Core::UI
