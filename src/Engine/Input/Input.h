#pragma once
// Reads the input of the current application (Application::Current()); see InputState for
// when fed events show. Without a current application everything reads as idle.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string_view>

#include "Engine/Input/InputState.h"

namespace Engine {

class Input {
 public:
  static glm::vec2 MousePosition();
  static glm::vec2 MouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool TouchSupported();
  static glm::vec3 Acceleration();
  static std::string_view InputString();
};

}  // namespace Engine
