#pragma once
// Pressing canvas elements as a player does: the pointer goes to the middle of the element and
// the left button goes down and up there, so the press travels through the input state, the
// event system and its raycasters like a real one instead of calling the control directly.

#include <glm/vec2.hpp>

namespace Engine {
class Application;
class GameObject;
}  // namespace Engine

namespace TestSupport {

// The middle of a canvas element on the screen, from its RectTransform's world corners. An
// element with no RectTransform is a test failure (and gives the origin).
glm::vec2 MiddleOf(const Engine::GameObject& element);

// Whether the pointer rests a frame over the element before the button goes down, as a mouse
// that moved there does: what reacts to hovering sees it before the press.
enum class Approach { Direct, HoverFirst };

// A press and release of the left button over the middle of element, one frame of `frame`
// seconds each (after the hover frame, with Approach::HoverFirst).
void PressMiddle(Engine::Application& app, const Engine::GameObject& element, float frame,
                 Approach approach = Approach::Direct);

}  // namespace TestSupport
