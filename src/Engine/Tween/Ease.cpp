/*
 * Turns a tween's progress into an eased value, and curve names into enum values and back.
 * EvaluateEase settles both ends itself and hands on only progress strictly between 0 and 1, so
 * the formulas need not be exact at the ends. EaseName and ParseEase rely on one table whose order
 * is that of the enum. Nothing here keeps state between calls.
 */
#include "Engine/Tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace Engine {

namespace {

constexpr double Pi = std::numbers::pi;

// Small whole powers by multiplication: std::pow costs more than the rest of a tween step.
double Power(double x, int n) {
  double result = 1;
  for (int i = 0; i < n; ++i) result *= x;
  return result;
}

// Four parabolas, each reaching 1 where the next begins. Since n is d squared, the first gives 1
// at t = 1/d, and the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1 at t = 2/d. Changing one
// constant alone makes the curve jump.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Phase shift of the elastic swing for the given amplitude and period.
double ElasticShift(double& amplitude, double period) {
  // Below 1 the asin argument would exceed 1 and give NaN, so the caller's amplitude is raised
  // too. A quarter period is what the formula yields for amplitude 1; amplitude 2 with period 0.3
  // yields 0.3 / 12 = 0.025.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  return period / (2 * Pi) * std::asin(1 / amplitude);
}

double Evaluate(Ease ease, double t, const EaseParameters& p) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - Power(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Power(1 - t, 3);
    // The halves mirror each other: 0.25 gives 4 * 0.015625 = 0.0625, and 0.75 gives 1 - 0.125 / 2
    // = 0.9375.
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - Power(-2 * t + 2, 3) / 2;
    case Ease::InQuart: return Power(t, 4);
    case Ease::OutQuart: return 1 - Power(1 - t, 4);
    case Ease::InOutQuart: return t < 0.5 ? 8 * Power(t, 4) : 1 - Power(-2 * t + 2, 4) / 2;
    case Ease::InQuint: return Power(t, 5);
    case Ease::OutQuint: return 1 - Power(1 - t, 5);
    case Ease::InOutQuint: return t < 0.5 ? 16 * Power(t, 5) : 1 - Power(-2 * t + 2, 5) / 2;
    // At t = 0 this would be 2^-10, about 0.001; EvaluateEase answers that end before the formula
    // is reached.
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5 ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Power(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InElastic: {
      double a = p.Amplitude;
      const double period = p.Period > 0 ? p.Period : 0.3;
      const double s = ElasticShift(a, period);
      const double u = t - 1;
      return -(a * std::exp2(10 * u) * std::sin((u - s) * 2 * Pi / period));
    }
    case Ease::OutElastic: {
      double a = p.Amplitude;
      const double period = p.Period > 0 ? p.Period : 0.3;
      const double s = ElasticShift(a, period);
      // The shift makes the sine -1/a at t = 0, so the curve starts at a * (-1/a) + 1 = 0 for any
      // amplitude from 1 up.
      return a * std::exp2(-10 * t) * std::sin((t - s) * 2 * Pi / period) + 1;
    }
    case Ease::InOutElastic: {
      double a = p.Amplitude;
      const double period = p.Period > 0 ? p.Period : 0.45;
      const double s = ElasticShift(a, period);
      const double u = 2 * t - 1;
      if (u < 0) return -0.5 * a * std::exp2(10 * u) * std::sin((u - s) * 2 * Pi / period);
      return 0.5 * a * std::exp2(-10 * u) * std::sin((u - s) * 2 * Pi / period) + 1;
    }
    case Ease::InBack: return t * t * ((p.Overshoot + 1) * t - p.Overshoot);
    case Ease::OutBack: {
      const double u = t - 1;
      return u * u * ((p.Overshoot + 1) * u + p.Overshoot) + 1;
    }
    case Ease::InOutBack: {
      // The halves join at 0.5 for any s, because s cancels out at u = 1 and at v = -1.
      const double s = p.Overshoot * 1.525;
      const double u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      const double v = u - 2;
      return (v * v * ((s + 1) * v + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half is a whole bounce at half size: t = 0.25 takes OutBounce(0.5) = 0.765625 and gives
    // about 0.117.
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which then acts as Linear.
  return t;
}

// Must keep the enum's order: EaseName indexes it by enum value and ParseEase casts the index
// back.
constexpr std::array<std::string_view, EaseCount> Names{
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
};

// Lower case without separators, so "Out-Sine" and "outsine" compare equal.
std::string Folded(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (const char c : text) {
    if (c == '-' || c == '_' || c == ' ') continue;
    // The cast to unsigned char matters because std::tolower is undefined for negative char
    // values.
    folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return folded;
}

}  // namespace

// The negated test also sends a NaN progress to 0.
double EvaluateEase(Ease ease, double t, const EaseParameters& parameters) {
  // The ends are exact whatever the formula's rounding, so a finished tween sits on its value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Evaluate(ease, t, parameters);
}

std::string_view EaseName(Ease ease) {
  const auto index = static_cast<std::size_t>(ease);
  return index < Names.size() ? Names[index] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
  const std::string wanted = Folded(name);
  // A name made only of separators, such as "--", folds to nothing and is refused here.
  if (wanted.empty()) return std::nullopt;
  for (std::size_t i = 0; i < Names.size(); ++i) {
    if (Folded(Names[i]) == wanted) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace Engine
