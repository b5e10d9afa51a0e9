/*
 * Lets a UI test build its scene in code. A derived test takes a canvas from MakeCanvas, hangs
 * elements or images under it and calls Step to run frames of fixed length. The helpers return
 * references to components on objects in the active scene, which belongs to the fixture's own
 * application, so they must not be kept beyond the test.
 */
#pragma once
// A headless application with helpers to build cameras, canvases and UI elements, and
// comparisons of vectors with a tolerance.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtx/string_cast.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Support/SceneFixture.h"

namespace UITesting {

inline testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// A NaN in either vector makes the comparison false and so counts as a failure.
inline testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  if (glm::length(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

class UIFixture : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  UIFixture() : app(TestSupport::SettingsFor(dir.Path())) {}

  Engine::GameObject& Make(const std::string& name) { return app.Scenes().GetActiveScene().CreateGameObject(name); }

  // A screen-overlay canvas with a graphic raycaster.
  Engine::UI::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0, float scaleFactor = 1) {
    Engine::GameObject& object = Make(name);
    // Called for its effect only, so that the object has its RectTransform before the canvas is
    // added.
    Engine::UI::RectTransform::Of(object);
    auto& canvas = object.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    canvas.SetScaleFactor(scaleFactor);
    object.AddComponent<Engine::UI::GraphicRaycaster>();
    // Runs after the scale factor is set, so that this first layout can use it.
    canvas.UpdateLayout();
    return canvas;
  }

  // A child element anchored at its parent's centre (pivot in the middle) at position.
  Engine::UI::RectTransform& MakeElement(Engine::GameObject& parent, const std::string& name, glm::vec2 size,
                                         glm::vec2 position = glm::vec2(0.0f)) {
    Engine::GameObject& object = parent.CreateChild(name);
    auto& rect = Engine::UI::RectTransform::Of(object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  Engine::UI::Image& MakeImage(Engine::GameObject& parent, const std::string& name, glm::vec2 size,
                               glm::vec2 position = glm::vec2(0.0f)) {
    auto& rect = MakeElement(parent, name, size, position);
    return rect.GetGameObject().AddComponent<Engine::UI::Image>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }

  // Declared before app because the constructor reads its path to build app. It is also destroyed
  // after app, so the folder outlives the application.
  TestSupport::TempDir dir;
  Engine::Application app;
};

}  // namespace UITesting
