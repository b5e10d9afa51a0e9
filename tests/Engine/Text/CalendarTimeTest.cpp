/*
 * Pins the text forms of a calendar time, alone and inside composite formats, and the conversion
 * from a system clock instant to calendar fields. Formatting works on fixed values and needs no
 * clock or time zone. Only the local-time test depends on process state, which it sets through the
 * TZ variable and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Text/CalendarTime.h"
#include "Engine/Text/Format.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace CalendarTimeTests {

using Engine::Text::CalendarTime;
using Engine::Text::FormatError;
using Engine::Text::FormatErrorKind;

// Wednesday 18 December 2024, 14:03:05.1234567.
constexpr CalendarTime Afternoon{2024, 12, 18, 14, 3, 5, 1234567};

TEST(CalendarTime, FormatsMatchTheTable) {
  struct Case {
    CalendarTime Time;
    std::string_view Format;
    std::string_view Expected;
  };
  const CalendarTime midnight{2005, 3, 1, 0, 5, 9, 0};
  // The last field counts ten-millionths of a second, so 1000000 is 0.1 s.
  const CalendarTime noon{2005, 3, 1, 12, 0, 0, 1000000};
  // A single letter such as "d" selects a whole standard format, while longer text is read as a
  // pattern; "%h" marks a lone letter as a pattern. On the 12-hour clock, hour 0 shows as 12 and
  // 14 as 2. An f keeps trailing zeros; F drops them, and with no fraction left the dot before it
  // goes too, so midnight's "ss.FFF" gives "09".
  const std::vector<Case> cases = {
      {Afternoon, "", "12/18/2024 14:03:05"},
      {Afternoon, "G", "12/18/2024 14:03:05"},
      {midnight, "", "03/01/2005 00:05:09"},
      {Afternoon, "yyyy-MM-dd-h-mm", "2024-12-18-2-03"},
      {midnight, "yyyy-MM-dd-h-mm", "2005-03-01-12-05"},
      {Afternoon, "d", "12/18/2024"},
      {Afternoon, "D", "Wednesday, 18 December 2024"},
      {Afternoon, "t", "14:03"},
      {Afternoon, "T", "14:03:05"},
      {Afternoon, "s", "2024-12-18T14:03:05"},
      {Afternoon, "o", "2024-12-18T14:03:05.1234567"},
      {Afternoon, "r", "Wed, 18 Dec 2024 14:03:05 GMT"},
      {Afternoon, "M", "December 18"},
      {Afternoon, "Y", "2024 December"},
      {Afternoon, "ddd d MMM yy", "Wed 18 Dec 24"},
      {midnight, "d/M/y", "1/3/5"},
      {midnight, "yyyyy", "02005"},
      {midnight, "h:mm tt", "12:05 AM"},
      {noon, "h:mm t", "12:00 P"},
      {noon, "%h", "12"},
      {Afternoon, "HH:mm:ss.fff", "14:03:05.123"},
      {Afternoon, "ss.FFFFFFF", "05.1234567"},
      {noon, "ss.FFF", "00.1"},
      {midnight, "ss.FFF", "09"},
      {Afternoon, "'Day' d", "Day 18"},
      {Afternoon, "\"at\" H\\h", "at 14h"},
      {Afternoon, "g yyyy", "A.D. 2024"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Format);
    EXPECT_EQ(ToText(row.Time, row.Format), row.Expected);
  }
}

TEST(CalendarTime, TakesPartInCompositeFormats) {
  EXPECT_EQ(Engine::Text::Format("snap_{0:yyyy-MM-dd-h-mm}", Afternoon), "snap_2024-12-18-2-03");
  EXPECT_EQ(Engine::Text::Format("saved {0}", Afternoon), "saved 12/18/2024 14:03:05");
  try {
    (void)Engine::Text::Format("at {0:zzz}", Afternoon);
    ADD_FAILURE() << "no error";
  } catch (const FormatError& error) {
    EXPECT_EQ(error.Kind(), FormatErrorKind::ValueFormat);
    // The position is that of the item's opening brace in the whole format, after "at ", not a
    // place within "zzz".
    EXPECT_EQ(error.Position(), 3U);
  }
}

TEST(CalendarTime, BadDateFormatsAreErrors) {
  // Eight f's ask for one digit more than the seven a time holds. The others are unknown letters,
  // a quote left open, and a % or backslash with nothing usable after it.
  for (std::string_view format : {"X", "%", "ffffffff", "'open", "dd\\", "%%", "z", "K", "HH zz"}) {
    SCOPED_TRACE(format);
    try {
      (void)ToText(Afternoon, format);
      ADD_FAILURE() << "no error";
    } catch (const FormatError& error) {
      EXPECT_EQ(error.Kind(), FormatErrorKind::ValueFormat);
      EXPECT_NE(std::string_view(error.what()).find(format), std::string_view::npos) << error.what();
    }
  }
}

// Switches the time zone of the whole process for the lifetime of the object. Tests that read
// local time in parallel threads of the same process would be affected.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // Copied into a string because setenv may invalidate the pointer that getenv returned. An
    // empty optional means TZ was not set, which differs from being set to an empty text.
    if (const char* old = std::getenv("TZ")) previous = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (previous) {
      setenv("TZ", previous->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // The C library caches the zone, so it has to be told again after TZ is restored.
    tzset();
  }
  // A copy would restore TZ a second time, possibly while another zone is meant to be in force.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> previous;
};

TEST(CalendarTime, ReadsClockTimesInUniversalAndLocalTime) {
  using namespace std::chrono;
  const system_clock::time_point instant =
      sys_days{year{2024} / 12 / 18} + hours{14} + minutes{3} + seconds{5} + microseconds{123456};
  EXPECT_EQ(CalendarTime::FromUniversalTime(instant), (CalendarTime{2024, 12, 18, 14, 3, 5, 1234560}));

  const system_clock::time_point newYear = sys_days{year{2025} / 1 / 1} + hours{3};
  // "EST5" is five hours behind universal time with no daylight saving, and needs no zone
  // database. It must exist before the FromLocalTime calls: 14:03 becomes 09:03, and 03:00 on 1
  // January falls back to 22:00 on 31 December, crossing day, month and year.
  const TimeZone zone("EST5");
  EXPECT_EQ(CalendarTime::FromLocalTime(instant), (CalendarTime{2024, 12, 18, 9, 3, 5, 1234560}));
  EXPECT_EQ(CalendarTime::FromLocalTime(newYear), (CalendarTime{2024, 12, 31, 22, 0, 0, 0}));
}

}  // namespace
