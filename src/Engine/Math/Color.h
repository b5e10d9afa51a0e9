#pragma once
// A linear RGBA colour with float channels, as scenes and UI graphics author it.

#include <tuple>

#include "Engine/Reflection/Fields.h"

namespace Engine {

struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  friend bool operator==(const Color&, const Color&) = default;

  static constexpr auto Fields() {
    return std::tuple{Field("r", &Color::r), Field("g", &Color::g), Field("b", &Color::b), Field("a", &Color::a)};
  }
};

}  // namespace Engine
