#pragma once
// Shrinks a world-anchored label with its anchor's distance from the camera, so labels over
// far objects look smaller: after every frame's updates the element's local scale becomes
// (s, s, 1) with s = cos(angle) * scaleFactor / distance, where angle is between the camera's
// forward direction and the direction to the anchor. It rests while the world anchor on its
// object is off or has no camera or anchor.

#include <tuple>

#include "Core/UI/WorldAnchor.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/UI/RectTransform.h"

namespace Core::UI {

class WorldAnchorScaleEffect : public Engine::Component {
 public:
  // The world anchor's anchor; null without a world anchor.
  Engine::Transform* Anchor() const;

  void UpdateScale();
  // Camera to anchor; 0 (and a logged error) without an anchor or a camera.
  float GetDistanceToAnchor() const;
  // Finds the own rectangle and the world anchor on this object again.
  void UpdateComponents();

  float ScaleFactor() const { return scaleFactor; }
  void SetScaleFactor(float value) { scaleFactor = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("scaleFactor", &WorldAnchorScaleEffect::scaleFactor)}; }

 protected:
  void Awake() override { UpdateComponents(); }
  void LateUpdate() override { UpdateScale(); }

 private:
  float scaleFactor = 1;
  Engine::Ref<Engine::UI::RectTransform> rectTransform;
  Engine::Ref<WorldAnchor> worldAnchor;
};

}  // namespace Core::UI
