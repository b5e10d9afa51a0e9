#pragma once
// Numbers the helpers and the game share, as exact float values.

#include "Engine/Math/Rect.h"

namespace Quillfern::Helpers::Utils {

struct Const {
  // Every integer up to this is exact in a float.
  static constexpr float MaxFloatInteger = 16777216.0f;  // 2^24
  static constexpr float Huge = 4096.0f;
  static constexpr float Tiny = 0.000244140625f;  // 2^-12
  static constexpr float PiHalf = 1.5707964f;
  static constexpr float PiDouble = 6.2831855f;
  static constexpr float Sqrt2 = 1.4142135f;
  static constexpr float Golden = 1.618034f;
  static constexpr float GoldenInv = 0.618034f;
  static constexpr float GoldenInvSq = 0.381966f;
  static constexpr Engine::Rect UnitRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Quillfern::Helpers::Utils
