#pragma once

namespace Quillfern::Helpers::Extensions {

struct ExtensionsInt {
  // ((self mod period) + period) mod period: the remainder in [0, period) for a positive
  // period (Mod(-1, 5) == 4), in (period, 0] for a negative one. A period of 0 throws
  // std::domain_error.
  static int Mod(int self, int period);
};

}  // namespace Quillfern::Helpers::Extensions
