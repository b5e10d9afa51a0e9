/*
 * Splits a float into a random offset and a remainder, and formats the sum of the two. Both
 * constructors and the one-argument setter end in the two-argument SetValue.
 */
#include "Quillfern/Helpers/Security/SFloat.h"

#include "Engine/Text/ToText.h"
#include "Quillfern/Helpers/Utils/GameRandom.h"

namespace Quillfern::Helpers::Security {

SFloat::SFloat(float number) { SetValue(number); }

SFloat::SFloat(float number, Engine::Random& random) { SetValue(number, random); }

void SFloat::SetValue(float number) { SetValue(number, Utils::GameRandom()); }

void SFloat::SetValue(float number, Engine::Random& random) {
  const float drawn = random.Range(OffsetMin, OffsetMax);
  // The subtraction rounds: 0.1 with 600000 drawn stores -599999.875, so Value() gives 0.125.
  value = number - drawn;
  offset = drawn;
}

std::string ToText(const SFloat& number, std::string_view format) {
  return Engine::Text::ToText(number.Value(), format);
}

}  // namespace Quillfern::Helpers::Security
