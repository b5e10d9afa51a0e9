#pragma once
// An RGBA colour with float channels in 0..1 (authored as [r, g, b, a] or "#RRGGBB[AA]").

namespace Engine {

struct Color {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1) : R(r), G(g), B(b), A(a) {}

  constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
};

}  // namespace Engine
