/*
 * Turns an element's world corners into a pointer position and plays a left click there through
 * the input state, with one application step each for press and release.
 */
#include "Support/PointerPress.h"

#include <gtest/gtest.h>

#include <array>

#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Input/InputState.h"
#include "Engine/Object/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace TestSupport {

glm::vec2 MiddleOf(const Engine::GameObject& element) {
  const auto* rect = element.GetComponent<Engine::UI::RectTransform>();
  if (rect == nullptr) {
    // ADD_FAILURE does not end the test, so PressMiddle would still click, at the origin.
    ADD_FAILURE() << element.GetName() << " is no canvas element: it has no RectTransform";
    return glm::vec2(0.0f);
  }
  std::array<glm::vec3, 4> corners{};
  rect->GetWorldCorners(corners);
  // Corners 0 and 2 must be diagonal opposites: (100, 40) and (300, 80) give (200, 60).
  return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

void PressMiddle(Engine::Application& app, const Engine::GameObject& element, float frame, Approach approach) {
  Engine::InputState& input = app.GetInput();
  input.SetMousePosition(MiddleOf(element));
  // Without this step, the move and the press arrive in the same frame.
  if (approach == Approach::HoverFirst) app.Step(frame);
  input.PressMouseButton(0);
  app.Step(frame);
  input.ReleaseMouseButton(0);
  app.Step(frame);
}

}  // namespace TestSupport
