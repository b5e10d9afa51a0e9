#pragma once
// A date and time of day as the game's texts show them, with the runtime's date formats in the
// invariant culture (the one the game writes dates with):
// - no format or "G": "MM/dd/yyyy HH:mm:ss" (12/18/2024 14:03:05); the other one-letter
//   standard formats d D f F g m M o O r R s t T u y Y;
// - custom patterns: yyyy yy y, MM M MMM MMMM, dd d ddd dddd, HH H hh h, mm m, ss s,
//   f.../F... (tenths to 100-nanosecond ticks), tt t, g, "/" and ":", 'quoted' and \escaped
//   literals, %c for a lone letter: "snap_{0:yyyy-MM-dd-h-mm}" gives snap_2024-12-18-2-03.
// There is no time zone: the time zone specifiers z and K are refused.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Text {

struct CalendarTime {
  int Year = 1;
  int Month = 1;  // 1 to 12
  int Day = 1;    // 1 to 31
  int Hour = 0;   // 0 to 23
  int Minute = 0;
  int Second = 0;
  std::int32_t Ticks = 0;  // the fraction of the second in 100-nanosecond units, 0 to 9999999

  static CalendarTime FromLocalTime(std::chrono::system_clock::time_point time);
  static CalendarTime FromUniversalTime(std::chrono::system_clock::time_point time);

  bool operator==(const CalendarTime&) const = default;
};

// Throws FormatError (ValueFormat) for an unknown one-letter format, more than seven fraction
// digits, an unclosed quote, a trailing "\" or "%", and the time zone specifiers.
std::string ToText(const CalendarTime& time, std::string_view format = {});

}  // namespace Engine::Text
