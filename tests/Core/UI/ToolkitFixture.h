#pragma once
// A headless application with the UI toolkit registered, a screen-overlay canvas and a mouse
// to press, release and click controls with.

#include <string>

#include <glm/vec2.hpp>

#include "Core/UI/ComponentRegistration.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/UIFixture.h"

namespace ToolkitTesting {

class ToolkitFixture : public UITesting::UIFixture {
 protected:
  static constexpr glm::vec2 Centre{270, 480};

  ToolkitFixture() : canvas(MakeCanvas("Canvas")) { Core::UI::RegisterComponents(app.Components()); }

  // An image of the given size at position from the canvas centre, with a T on it.
  template <class T>
  T& MakeControl(const std::string& name, glm::vec2 size = {200, 80}, glm::vec2 position = glm::vec2(0.0f)) {
    auto& image = MakeImage(canvas.GetGameObject(), name, size, position);
    return image.GetGameObject().AddComponent<T>();
  }

  void MoveTo(glm::vec2 position) { app.GetInput().SetMousePosition(position); }
  // Each takes one frame.
  void PressAt(glm::vec2 position) {
    MoveTo(position);
    app.GetInput().PressMouseButton(0);
    Step();
  }
  void Release() {
    app.GetInput().ReleaseMouseButton(0);
    Step();
  }
  void ClickAt(glm::vec2 position) {
    PressAt(position);
    Release();
  }

  Engine::UI::Canvas& canvas;
};

}  // namespace ToolkitTesting
