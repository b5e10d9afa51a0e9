#pragma once
// An int that never stands in memory in plain form: it is kept as value + offset with a fresh
// random offset each time it is set, so a memory scanner looking for the number finds nothing.
// The sum wraps around in 32 bits and always gives the number back exactly.
//
//   SInt coins = 120;   // value = 120 - r, offset = r, r drawn from [-2^30, 2^30)
//   int shown = coins;  // 120

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "Engine/Math/Random.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::Helpers::Security {

class SInt {
 public:
  static constexpr int OffsetMin = -1073741824;  // included
  static constexpr int OffsetMax = 1073741824;   // excluded

  SInt() = default;
  // Draws the offset from the game's generator (see Utils/GameRandom.h).
  SInt(int number);  // NOLINT: reads as the plain number it stands for
  SInt(int number, Engine::Random& random);

  int Value() const;
  void SetValue(int number);
  void SetValue(int number, Engine::Random& random);
  operator int() const { return Value(); }  // NOLINT

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("value", &SInt::value), Engine::Field("offset", &SInt::offset)};
  }

 private:
  std::int32_t value = 0;
  std::int32_t offset = 0;
};

std::string ToText(const SInt& number, std::string_view format = {});

}  // namespace Quillfern::Helpers::Security
