#pragma once
// Waits that routines share instead of making a new one each time:
//
//   co_await WaitFor::Second;

#include "Engine/Routines/Waits.h"

namespace Quillfern::Helpers::Utils {

struct WaitFor {
  // Until the next physics (fixed) step.
  static constexpr Engine::WaitForFixedUpdate FixedUpdate{};
  // Until the end of this frame, after drawing.
  static constexpr Engine::WaitForEndOfFrame EndOfFrame{};
  // One second of scaled time.
  static constexpr Engine::WaitForSeconds Second{1.0f};
};

}  // namespace Quillfern::Helpers::Utils
