#pragma once
// The easing curves of tweens: the standard Penner set, looked up by name for data files.
// Every curve maps 0 to exactly 0 and 1 to exactly 1, so tweens land on their end values.

#include <optional>
#include <string_view>

namespace Engine {

enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int EaseCount = static_cast<int>(Ease::InOutBounce) + 1;

struct EaseParameters {
  // Back: how far the curve pulls back before (or overshoots after) the move.
  double Overshoot = 1.70158;
  // Elastic: the swing's height (values below 1 act as 1) and its period as a fraction of the
  // tween; a period of 0 takes the standard one (0.3, or 0.45 for InOutElastic).
  double Amplitude = 1;
  double Period = 0;
};

// t outside 0..1 is clamped.
double EvaluateEase(Ease ease, double t, const EaseParameters& parameters = {});

// "OutSine" and the like.
std::string_view EaseName(Ease ease);
// Accepts the names EaseName gives in any letter case, with or without '-', '_' or blanks
// between the words ("OutSine", "out-sine", "OUT_SINE").
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace Engine
