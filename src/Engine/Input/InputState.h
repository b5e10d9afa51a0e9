#pragma once
// The input of one application: mouse, touches, keys, typed text and the accelerometer.
//
// Two faces. The front end (or a test) feeds events as they arrive with the Set/Press/
// Release/Touch calls; the game reads what the current frame shows with the Get calls. Fed
// events take effect at the start of the next frame (BeginFrame, run by the frame loop before
// anything else): that frame shows them, and the per-frame flags (button and key down/up,
// touch phases, scroll) are cleared again at the start of the frame after. A press and a
// release fed between the same two frames show as down and up in one frame.
//
// Positions are screen pixels from the bottom-left corner, y up. Reading and feeding
// allocate nothing.

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Input/KeyCode.h"

namespace Engine {

enum class TouchPhase : unsigned char { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  glm::vec2 Position{0.0f};
  // Movement since the previous frame.
  glm::vec2 DeltaPosition{0.0f};
  TouchPhase Phase = TouchPhase::Began;
};

class InputState {
 public:
  static constexpr int MouseButtonCount = 3;
  // Touches beyond this many at once are ignored.
  static constexpr int MaxTouches = 10;
  // Bytes of typed text one frame keeps; more (a paste) is cut at a character's start.
  static constexpr std::size_t MaxTypedText = 64;

  // What this frame shows.
  glm::vec2 MousePosition() const { return current.mousePosition; }
  glm::vec2 MouseScrollDelta() const { return current.scroll; }
  // Button 0 is the primary (left) button, 1 the secondary, 2 the middle one.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool AnyKey() const;
  bool AnyKeyDown() const;
  int TouchCount() const { return current.touchCount; }
  // index 0 .. TouchCount() - 1, in the order the touches began.
  const Touch& GetTouch(int index) const;
  glm::vec3 Acceleration() const { return current.acceleration; }
  // The text typed for this frame (UTF-8, as the keyboard layout composed it); text fields
  // read it, the game's keys stay KeyCodes.
  std::string_view InputString() const { return {current.typed.data(), current.typedLength}; }
  // Whether the device has a touch screen (game code picks touch or mouse handling by it).
  bool TouchSupported() const { return touchSupported; }
  void SetTouchSupported(bool value) { touchSupported = value; }

  // Feeding.
  void SetMousePosition(glm::vec2 position) { pending.mousePosition = position; }
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void AddMouseScroll(glm::vec2 delta) { pending.scroll += delta; }
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // A finger that is already down is moved instead.
  void BeginTouch(int fingerId, glm::vec2 position);
  void MoveTouch(int fingerId, glm::vec2 position);
  void EndTouch(int fingerId, glm::vec2 position);
  void CancelTouch(int fingerId);
  void SetAcceleration(glm::vec3 value) { pending.acceleration = value; }
  // Appends typed text (UTF-8) for the next frame.
  void AddText(std::string_view utf8);
  // Lifts every button, key and finger (the window lost focus).
  void ReleaseAll();

  // Makes the fed events the current frame's; the frame loop calls it.
  void BeginFrame();

 private:
  using Keys = std::bitset<KeyCodeCount>;
  struct Frame {
    glm::vec2 mousePosition{0.0f};
    glm::vec2 scroll{0.0f};
    glm::vec3 acceleration{0.0f};
    std::array<bool, MouseButtonCount> buttons{};
    std::array<bool, MouseButtonCount> buttonsDown{};
    std::array<bool, MouseButtonCount> buttonsUp{};
    Keys keys;
    Keys keysDown;
    Keys keysUp;
    std::array<Touch, MaxTouches> touches{};
    int touchCount = 0;
    std::array<char, MaxTypedText> typed{};
    std::size_t typedLength = 0;
  };

  static bool ValidButton(int button) { return button >= 0 && button < MouseButtonCount; }
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  Touch* FindPending(int fingerId);

  Frame current;
  Frame pending;
  bool touchSupported = false;
};

}  // namespace Engine
