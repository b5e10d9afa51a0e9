#pragma once
// Keeps a screen-overlay UI element over a point of the 3D world (a unit, an enemy, a
// building): after every frame's updates the element moves to where the camera sees the
// anchor's local point anchorOffset, plus canvasOffset measured in the parent rectangle's
// units (so it grows with the canvas scale factor).
//
// The camera is the root canvas's world camera, else the first enabled camera whose object is
// active. Without an anchor (none set, or destroyed), a canvas or a camera the component
// switches itself off; setting Anchor switches it on again. Only screen-overlay canvases are
// supported: any other mode logs "Render mode {0} not implemented" and moves nothing.
// A steady frame allocates nothing.

#include <tuple>

#include <glm/vec3.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Core::UI {

class WorldAnchor : public Engine::Component {
 public:
  Engine::Transform* Anchor() const { return anchor.Get(); }
  // Switches the component on for an object and off for none.
  void SetAnchor(Engine::Transform* value);
  const glm::vec3& AnchorOffset() const { return anchorOffset; }
  void SetAnchorOffset(const glm::vec3& value) { anchorOffset = value; }
  const glm::vec3& CanvasOffset() const { return canvasOffset; }
  void SetCanvasOffset(const glm::vec3& value) { canvasOffset = value; }
  Engine::Camera* Camera() const { return camera.Get(); }
  void SetCamera(Engine::Camera* value) { camera = value; }
  Engine::UI::Canvas* GetCanvas() const { return canvas.Get(); }

  void UpdatePosition();
  // True when it has both a canvas and a camera afterwards.
  bool TryUpdateCanvasAndCamera();

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("anchor", &WorldAnchor::anchor),
                      Engine::Field("anchorOffset", &WorldAnchor::anchorOffset),
                      Engine::Field("canvasOffset", &WorldAnchor::canvasOffset)};
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void CacheRects();

  Engine::Ref<Engine::Transform> anchor;
  glm::vec3 anchorOffset{0.0f};
  glm::vec3 canvasOffset{0.0f};
  Engine::Ref<Engine::UI::Canvas> canvas;
  Engine::Ref<Engine::Camera> camera;
  Engine::Ref<Engine::UI::RectTransform> parent;
  Engine::Ref<Engine::UI::RectTransform> local;
  // The parent object the rectangles were cached under.
  Engine::ObjectId cachedParent;
};

}  // namespace Core::UI
