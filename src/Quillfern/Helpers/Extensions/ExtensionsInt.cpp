#include "Quillfern/Helpers/Extensions/ExtensionsInt.h"

#include <cstdint>
#include <stdexcept>

namespace Quillfern::Helpers::Extensions {

int ExtensionsInt::Mod(int self, int period) {
  if (period == 0) throw std::domain_error("Mod: the period must not be 0");
  // In 64 bits, so neither INT_MIN % -1 nor the sum can overflow.
  const std::int64_t p = period;
  return static_cast<int>(((self % p) + p) % p);
}

}  // namespace Quillfern::Helpers::Extensions
