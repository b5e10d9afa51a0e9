// Feeds arbitrary text to the invariant number rules that every table cell goes through.
// Besides never crashing, the reads must agree with each other: a failed read leaves the value
// as it was, a 32-bit integer reads the same as a 64-bit one and as a double, a float and a
// double accept the same texts, and the narrower price-cell style accepts only what the full
// rules accept, with the same value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Quillfern/Helpers/Utils/InvariantNumber.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Quillfern::Helpers::Utils;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::int32_t i32 = 7;
  const bool isInt = TryParseInvariant(text, i32);
  if (!isInt && i32 != 7) std::abort();
  std::int64_t i64 = 7;
  const bool isLong = TryParseInvariant(text, i64);
  if (!isLong && i64 != 7) std::abort();
  double d = 7;
  const bool isDouble = TryParseInvariant(text, d);
  if (!isDouble && d != 7) std::abort();
  float f = 7;
  const bool isFloat = TryParseInvariant(text, f);
  if (!isFloat && f != 7) std::abort();
  float narrow = 7;
  const bool isNarrow = TryParseInvariant(text, narrow, NumberStyle::Float);
  if (!isNarrow && narrow != 7) std::abort();
  bool b = true;
  if (!TryParseBool(text, b) && !b) std::abort();

  if (isInt && (!isLong || i64 != i32)) std::abort();
  if (isInt && (!isDouble || d != static_cast<double>(i32))) std::abort();
  if (isLong && !isDouble) std::abort();
  if (isFloat != isDouble) std::abort();
  if (isNarrow && (!isFloat || !(narrow == f || (std::isnan(narrow) && std::isnan(f))))) std::abort();
  if (RemoteData::TryGetInt(text) != (isInt ? i32 : -1)) std::abort();
  (void)RemoteData::TryGetDouble(text);
  return 0;
}
