/*
 * Numbers the keys contiguously from zero, which lets InputState use a KeyCode directly as a bit
 * index.
 */
#pragma once
// Keyboard keys the game and its developer tools read.

#include <cstddef>

namespace Engine {

enum class KeyCode : unsigned char {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  BackQuote,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Relies on F12 being last; a key added after it must take its place here.
inline constexpr std::size_t KeyCodeCount = static_cast<std::size_t>(KeyCode::F12) + 1;

}  // namespace Engine
