/*
 * Forwards static input queries to the InputState of whichever application is current. Each call
 * looks the application up again through State(), so nothing is cached here and results follow a
 * change of current application.
 */
#include "Engine/Input/Input.h"

#include "Engine/Application.h"

namespace Engine {

namespace {
const InputState& State() {
  // Nothing feeds this one, so it keeps its defaults. It is static because State() returns a
  // reference that has to outlive the call.
  static const InputState idle;
  const Application* app = Application::Current();
  return app != nullptr ? app->GetInput() : idle;
}
}  // namespace

glm::vec2 Input::MousePosition() { return State().MousePosition(); }
glm::vec2 Input::MouseScrollDelta() { return State().MouseScrollDelta(); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::AnyKey() { return State().AnyKey(); }
bool Input::AnyKeyDown() { return State().AnyKeyDown(); }
int Input::TouchCount() { return State().TouchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }
bool Input::TouchSupported() { return State().TouchSupported(); }
// The view points into the state's current frame, whose characters the next BeginFrame overwrites;
// copy the text to keep it longer.
std::string_view Input::InputString() { return State().InputString(); }
glm::vec3 Input::Acceleration() { return State().Acceleration(); }

}  // namespace Engine
