/*
 * Turns the distance and viewing angle between a camera and an anchor, both read from the
 * WorldAnchor on the same object, into a local scale. Awake caches that component and the own
 * rectangle; the per-frame update does not search for them, so a WorldAnchor added later needs
 * another UpdateComponents call.
 */
#include "Core/UI/WorldAnchorScaleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Core/Logger/Log.h"

namespace Core::UI {

Engine::Transform* WorldAnchorScaleEffect::Anchor() const {
  const WorldAnchor* anchor = worldAnchor.Get();
  return anchor != nullptr ? anchor->Anchor() : nullptr;
}

void WorldAnchorScaleEffect::UpdateComponents() {
  rectTransform = &Engine::UI::RectTransform::Of(GetGameObject());
  worldAnchor = GetComponent<WorldAnchor>();
}

void WorldAnchorScaleEffect::UpdateScale() {
  const WorldAnchor* anchor = worldAnchor.Get();
  Engine::Transform* target = Anchor();
  // A target implies a world anchor, so anchor can be used without its own null check.
  if (target == nullptr || !anchor->IsActiveAndEnabled() || anchor->Camera() == nullptr) return;
  const Engine::Transform& view = anchor->Camera()->GetTransform();
  const glm::vec3 c = view.Position();
  const glm::vec3 a = target->Position();
  const float distance = glm::length(a - c);
  // At the camera itself there is no size to give.
  if (!(distance > 1e-5f)) return;
  const glm::vec3 direction = (a - c) / distance;
  const glm::vec3 forward = view.Forward();
  const float lengths = glm::length(direction) * glm::length(forward);
  float angle = 0;
  // Rounding can push the quotient slightly past 1, where acos would return NaN; the clamp
  // prevents that.
  if (lengths >= 1e-15f) angle = std::acos(std::clamp(glm::dot(direction, forward) / lengths, -1.0f, 1.0f));
  // With scaleFactor 10 and distance 20, an anchor straight ahead gets 10 / 20 = 0.5, and one 60
  // degrees off axis gets 0.25.
  const float s = std::cos(angle) * scaleFactor / distance;
  Engine::Transform& own = rectTransform ? rectTransform->GetTransform() : GetTransform();
  own.SetLocalScale({s, s, 1});
}

float WorldAnchorScaleEffect::GetDistanceToAnchor() const {
  const WorldAnchor* anchor = worldAnchor.Get();
  const Engine::Transform* target = Anchor();
  if (target == nullptr || anchor->Camera() == nullptr) {
    Logger::Log::TraceError(Logger::LogTag::UI, this, "Anchor or camera not assigned!");
    return 0;
  }
  return glm::length(anchor->Camera()->GetTransform().Position() - target->Position());
}

}  // namespace Core::UI
