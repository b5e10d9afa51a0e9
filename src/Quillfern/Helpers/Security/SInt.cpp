/*
 * Splits an int into a random offset and a remainder, and adds them again on reading. Every set
 * goes through the two-argument SetValue, which replaces both halves together.
 */
#include "Quillfern/Helpers/Security/SInt.h"

#include "Engine/Text/ToText.h"
#include "Quillfern/Helpers/Utils/GameRandom.h"

namespace Quillfern::Helpers::Security {

SInt::SInt(int number) { SetValue(number); }

SInt::SInt(int number, Engine::Random& random) { SetValue(number, random); }

int SInt::Value() const {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(offset));
}

void SInt::SetValue(int number) { SetValue(number, Utils::GameRandom()); }

void SInt::SetValue(int number, Engine::Random& random) {
  const std::int32_t drawn = random.Range(OffsetMin, OffsetMax);
  // Unsigned arithmetic avoids signed overflow: 2147483647 with -1 drawn stores -2147483648, and
  // Value() wraps back to 2147483647.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(number) - static_cast<std::uint32_t>(drawn));
  offset = drawn;
}

std::string ToText(const SInt& number, std::string_view format) { return Engine::Text::ToText(number.Value(), format); }

}  // namespace Quillfern::Helpers::Security
