// Arbitrary composite formats and number formats, as tables and localised texts may hold
// them: formatting either succeeds or throws FormatError, and never crashes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "Engine/Text/CalendarTime.h"
#include "Engine/Text/Format.h"
#include "Engine/Text/NumberFormat.h"

namespace {

struct Label {
  int Id;
};
std::string ToText(const Label& label, std::string_view format) {
  return "label" + Engine::Text::ToText(label.Id, format);
}

template <class T>
void FormatNumber(T value, std::string_view format) {
  std::string out;
  try {
    Engine::Text::AppendNumber(out, value, format);
  } catch (const Engine::Text::FormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first eight bytes (when there are that many) are also read as a double of any bits.
  double anyDouble = 0;
  float anyFloat = 0;
  std::int64_t anyInteger = 0;
  if (size >= sizeof(anyDouble)) {
    std::memcpy(&anyDouble, data, sizeof(anyDouble));
    std::memcpy(&anyFloat, data, sizeof(anyFloat));
    std::memcpy(&anyInteger, data, sizeof(anyInteger));
  }
  const std::string_view format(reinterpret_cast<const char*>(data), size);

  const Label label{7};
  const Engine::Text::CalendarTime time{2024, 12, 18, 14, 3, 5, 1234567};
  const std::array<Engine::Text::FormatArg, 14> args = {
      42,    -7,        2.5,       -0.0,       std::numeric_limits<double>::quiet_NaN(), 0.1F, "coin", true,
      std::uint8_t{0x5D}, label, time, anyDouble, anyInteger, Engine::Text::FormatArg()};
  std::string out;
  try {
    out = Engine::Text::FormatArgs(format, args);
    // Without braces a format is its own text.
    if (format.find_first_of("{}") == std::string_view::npos && out != format) std::abort();
  } catch (const Engine::Text::FormatError& error) {
    if (error.Position() != Engine::Text::FormatError::NoPosition && error.Position() > size) std::abort();
  }

  try {
    (void)Engine::Text::ParseNumberFormat(format);
  } catch (const Engine::Text::FormatError&) {
  }
  try {
    (void)ToText(time, format);
  } catch (const Engine::Text::FormatError&) {
  }
  FormatNumber(anyDouble, format);
  FormatNumber(anyFloat, format);
  FormatNumber(1234.5, format);
  FormatNumber(-0.004, format);
  FormatNumber(std::numeric_limits<double>::max(), format);
  FormatNumber(std::numeric_limits<double>::denorm_min(), format);
  FormatNumber(anyInteger, format);
  FormatNumber(std::numeric_limits<std::int64_t>::min(), format);
  FormatNumber(std::int8_t{-1}, format);
  FormatNumber(std::uint64_t{0}, format);
  return 0;
}
