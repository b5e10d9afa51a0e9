#pragma once
// Where content sits inside a rectangle: text in its label, children in a layout group.

#include <array>

#include <glm/vec2.hpp>

#include "Engine/Serialization/FieldJson.h"

namespace Engine::UI {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

constexpr auto EnumEntries(TextAnchor) {
  return std::array{EnumEntry{"UpperLeft", TextAnchor::UpperLeft},       EnumEntry{"UpperCenter", TextAnchor::UpperCenter},
                    EnumEntry{"UpperRight", TextAnchor::UpperRight},     EnumEntry{"MiddleLeft", TextAnchor::MiddleLeft},
                    EnumEntry{"MiddleCenter", TextAnchor::MiddleCenter}, EnumEntry{"MiddleRight", TextAnchor::MiddleRight},
                    EnumEntry{"LowerLeft", TextAnchor::LowerLeft},       EnumEntry{"LowerCenter", TextAnchor::LowerCenter},
                    EnumEntry{"LowerRight", TextAnchor::LowerRight}};
}

// The anchor as fractions: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr glm::vec2 AnchorFraction(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  const float x = static_cast<float>(index % 3) * 0.5f;
  const float y = 1.0f - static_cast<float>(index / 3) * 0.5f;
  return {x, y};
}

}  // namespace Engine::UI
