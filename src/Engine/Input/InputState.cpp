/*
 * Buffers input in two Frame values: feeding calls change pending, while the per-frame Get calls
 * read current. BeginFrame copies pending over current, then strips pending of what lasts a single
 * frame; held buttons, held keys and fingers still down carry over. Down and up flags are worked
 * out as events arrive, by comparing each event with the held state in pending.
 */
#include "Engine/Input/InputState.h"

#include <cstddef>

namespace Engine {

bool InputState::GetMouseButton(int button) const {
  return ValidButton(button) && current.buttons[static_cast<std::size_t>(button)];
}
bool InputState::GetMouseButtonDown(int button) const {
  return ValidButton(button) && current.buttonsDown[static_cast<std::size_t>(button)];
}
bool InputState::GetMouseButtonUp(int button) const {
  return ValidButton(button) && current.buttonsUp[static_cast<std::size_t>(button)];
}

bool InputState::GetKey(KeyCode key) const { return key != KeyCode::None && current.keys.test(Index(key)); }
bool InputState::GetKeyDown(KeyCode key) const { return key != KeyCode::None && current.keysDown.test(Index(key)); }
bool InputState::GetKeyUp(KeyCode key) const { return key != KeyCode::None && current.keysUp.test(Index(key)); }

bool InputState::AnyKey() const {
  if (current.keys.any()) return true;
  for (bool held : current.buttons) {
    if (held) return true;
  }
  return false;
}

bool InputState::AnyKeyDown() const {
  if (current.keysDown.any()) return true;
  for (bool down : current.buttonsDown) {
    if (down) return true;
  }
  return false;
}

// An index out of range yields a shared default touch. Otherwise the reference is to a slot of
// current, which the next BeginFrame overwrites.
const Touch& InputState::GetTouch(int index) const {
  static const Touch none{};
  if (index < 0 || index >= current.touchCount) return none;
  return current.touches[static_cast<std::size_t>(index)];
}

void InputState::PressMouseButton(int button) {
  if (!ValidButton(button)) return;
  const auto i = static_cast<std::size_t>(button);
  // Test before setting the held flag: a repeated press while the button is down must not raise a
  // second down flag.
  if (!pending.buttons[i]) pending.buttonsDown[i] = true;
  pending.buttons[i] = true;
}

void InputState::ReleaseMouseButton(int button) {
  if (!ValidButton(button)) return;
  const auto i = static_cast<std::size_t>(button);
  if (pending.buttons[i]) pending.buttonsUp[i] = true;
  pending.buttons[i] = false;
}

void InputState::PressKey(KeyCode key) {
  if (key == KeyCode::None) return;
  if (!pending.keys.test(Index(key))) pending.keysDown.set(Index(key));
  pending.keys.set(Index(key));
}

void InputState::ReleaseKey(KeyCode key) {
  if (key == KeyCode::None) return;
  // Only a key that was held raises the up flag, so a stray release goes unnoticed.
  if (pending.keys.test(Index(key))) pending.keysUp.set(Index(key));
  pending.keys.reset(Index(key));
}

Touch* InputState::FindPending(int fingerId) {
  for (int i = 0; i < pending.touchCount; ++i) {
    Touch& touch = pending.touches[static_cast<std::size_t>(i)];
    // Lifted touches are skipped, so a finger id can be reused within a frame: finger 3 ending and
    // beginning again fills two entries, one Ended and one Began.
    if (touch.FingerId == fingerId && touch.Phase != TouchPhase::Ended && touch.Phase != TouchPhase::Canceled) {
      return &touch;
    }
  }
  return nullptr;
}

void InputState::BeginTouch(int fingerId, glm::vec2 position) {
  if (FindPending(fingerId) != nullptr) {
    MoveTouch(fingerId, position);
    return;
  }
  // Touches that ended since the last BeginFrame still occupy their slots and count towards the
  // limit.
  if (pending.touchCount >= MaxTouches) return;
  pending.touches[static_cast<std::size_t>(pending.touchCount++)] = Touch{fingerId, position, glm::vec2(0.0f),
                                                                          TouchPhase::Began};
}

void InputState::MoveTouch(int fingerId, glm::vec2 position) {
  Touch* touch = FindPending(fingerId);
  if (touch == nullptr) return;
  // Adds up all moves of the frame, so it must run before Position changes: x going 10, 14, 11
  // gives 4 - 3 = 1.
  touch->DeltaPosition += position - touch->Position;
  touch->Position = position;
  // A finger that went down since the last frame still shows as having begun.
  if (touch->Phase != TouchPhase::Began) touch->Phase = TouchPhase::Moved;
}

void InputState::EndTouch(int fingerId, glm::vec2 position) {
  Touch* touch = FindPending(fingerId);
  if (touch == nullptr) return;
  touch->DeltaPosition += position - touch->Position;
  touch->Position = position;
  // Replaces Began too, so a tap that starts and ends between two frames shows only as Ended.
  touch->Phase = TouchPhase::Ended;
}

void InputState::CancelTouch(int fingerId) {
  if (Touch* touch = FindPending(fingerId)) touch->Phase = TouchPhase::Canceled;
}

void InputState::ReleaseAll() {
  for (int button = 0; button < MouseButtonCount; ++button) ReleaseMouseButton(button);
  // Starts at 1 because 0 is KeyCode::None.
  for (std::size_t key = 1; key < KeyCodeCount; ++key) ReleaseKey(static_cast<KeyCode>(key));
  for (int i = 0; i < pending.touchCount; ++i) {
    Touch& touch = pending.touches[static_cast<std::size_t>(i)];
    // A finger that really lifted keeps Ended; the rest become Canceled and leave at the next
    // BeginFrame.
    if (touch.Phase != TouchPhase::Ended) touch.Phase = TouchPhase::Canceled;
  }
}

void InputState::AddText(std::string_view utf8) {
  std::size_t room = MaxTypedText - pending.typedLength;
  // The size check also makes utf8[room] a valid index. With room 2 and "a" followed by a
  // three-byte character, byte 2 is a continuation byte, so room drops to 1 and only "a" is kept.
  if (utf8.size() > room) {
    // Never keep half a character: back up to the start of the one that does not fit.
    while (room > 0 && (static_cast<unsigned char>(utf8[room]) & 0xC0u) == 0x80u) --room;
    utf8 = utf8.substr(0, room);
  }
  for (const char c : utf8) pending.typed[pending.typedLength++] = c;
}

void InputState::BeginFrame() {
  // The copy comes first; clearing pending earlier would lose the flags, scroll and text before
  // the game saw them.
  current = pending;
  pending.buttonsDown = {};
  pending.buttonsUp = {};
  pending.keysDown.reset();
  pending.keysUp.reset();
  pending.scroll = glm::vec2(0.0f);
  pending.typedLength = 0;
  // Lifted fingers leave; the others stay still until they are moved again.
  int kept = 0;
  for (int i = 0; i < pending.touchCount; ++i) {
    Touch touch = pending.touches[static_cast<std::size_t>(i)];
    if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) continue;
    touch.Phase = TouchPhase::Stationary;
    touch.DeltaPosition = glm::vec2(0.0f);
    // Compacts in place and keeps the order: kept never passes i, so the slot written has already
    // been read.
    pending.touches[static_cast<std::size_t>(kept++)] = touch;
  }
  pending.touchCount = kept;
}

}  // namespace Engine
