#pragma once
// A float kept as value + offset with a fresh random offset from [-1000000, 1000000] each time
// it is set (see SInt). The sum is what it stands for; it may differ from the number set in
// the last bits, as float sums do.

#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Math/Random.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::Helpers::Security {

class SFloat {
 public:
  static constexpr float OffsetMin = -1000000.0f;
  static constexpr float OffsetMax = 1000000.0f;

  SFloat() = default;
  SFloat(float number);  // NOLINT: reads as the plain number it stands for
  SFloat(float number, Engine::Random& random);

  float Value() const { return value + offset; }
  void SetValue(float number);
  void SetValue(float number, Engine::Random& random);
  operator float() const { return Value(); }  // NOLINT

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("value", &SFloat::value), Engine::Field("offset", &SFloat::offset)};
  }

 private:
  float value = 0;
  float offset = 0;
};

std::string ToText(const SFloat& number, std::string_view format = {});

}  // namespace Quillfern::Helpers::Security
