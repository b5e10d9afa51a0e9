/*
 * Turns clock readings into calendar fields and calendar fields into text. Both clock conversions
 * end in the same split into whole days and time since midnight; the local one first shifts the
 * time by the zone's offset. For text, a format of one letter is swapped for a full custom
 * pattern, so that one pattern walker produces all output. The walker takes runs of equal
 * characters, and the length of a run picks the padding or the form of a name. Bad formats end in
 * a thrown FormatError that quotes the format as the caller gave it.
 */
#include "Engine/Text/CalendarTime.h"

#include <array>
#include <ctime>

#include "Engine/Text/FormatError.h"

namespace Engine::Text {
namespace {

// Sunday comes first because DayOfWeek indexes these tables with 0 for Sunday.
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> AbbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MonthNames = {"January", "February", "March",     "April",
                                                         "May",     "June",     "July",      "August",
                                                         "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> AbbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int MaxFractionDigits = 7;
constexpr int TicksPerSecond = 10'000'000;

[[noreturn]] void Fail(std::string_view format, const std::string& problem) {
  throw FormatError(FormatErrorKind::ValueFormat, "date format \"" + std::string(format) + "\": " + problem);
}

// The invariant culture's patterns behind the one-letter formats.
std::string_view StandardPattern(char letter, std::string_view format) {
  // The quotes keep literal text away from the pattern letters: without them the M of GMT would be
  // written as the month number. GMT and Z are fixed text and nothing is converted here, so the
  // caller has to pass universal time for them to be true.
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    case 'r':
    case 'R':
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
    default:
      Fail(format, "not a known one-letter format");
  }
}

// minDigits only pads and never cuts: 7 with two digits gives "07", and 2024 with three gives
// "2024". The sign does not count towards the width.
void AppendDigits(std::string& out, long long value, int minDigits) {
  if (value < 0) {
    out += '-';
    value = -value;
  }
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// A month outside 1 to 12 gives an empty name instead of an index outside the table.
std::string_view Name(const std::array<std::string_view, 12>& names, int month) {
  return month >= 1 && month <= 12 ? names[static_cast<std::size_t>(month - 1)] : std::string_view{};
}

// The weekday is worked out from the date, since CalendarTime does not store one.
unsigned DayOfWeek(const CalendarTime& time) {
  using namespace std::chrono;
  const year_month_day date{year{time.Year}, month{static_cast<unsigned>(time.Month)},
                            day{static_cast<unsigned>(time.Day)}};
  return weekday{sys_days{date}}.c_encoding();
}

// pattern is the text being walked and format is what the caller asked for, used only in error
// messages. They differ for one-letter formats and after '%'.
void AppendPattern(std::string& out, const CalendarTime& time, std::string_view pattern, std::string_view format) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char ch = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
    // Only the count used for padding is capped; run keeps its full length so that the whole run
    // is stepped over below.
    const int count = static_cast<int>(std::min<std::size_t>(run, 100));
    // Longer runs of hour, minute and second letters act like two: "HHHH" writes the same as "HH".
    const int upToTwo = std::min(count, 2);
    switch (ch) {
      case 'g':
        out += "A.D.";
        break;
      case 'h':
        // The 12-hour clock has no hour 0: hours 0 and 12 both give 12, and 14 gives 2.
        AppendDigits(out, time.Hour % 12 == 0 ? 12 : time.Hour % 12, upToTwo);
        break;
      case 'H':
        AppendDigits(out, time.Hour, upToTwo);
        break;
      case 'm':
        AppendDigits(out, time.Minute, upToTwo);
        break;
      case 's':
        AppendDigits(out, time.Second, upToTwo);
        break;
      case 'f':
      case 'F': {
        // This check has to come before the division: with eight digits the divisor would reach 0.
        if (count > MaxFractionDigits) Fail(format, "more than seven fraction digits");
        std::string digits;
        long long divisor = TicksPerSecond;
        for (int d = 0; d < count; ++d) divisor /= 10;
        // The fraction is cut, not rounded, and keeps its leading zeros. For "fff" the divisor is
        // 10000, so 50000 ticks give 5, written as "005".
        AppendDigits(digits, (time.Ticks % TicksPerSecond) / divisor, count);
        if (ch == 'F') {
          // Trailing zeros go, and a point right before a fraction that vanishes goes too.
          const auto last = digits.find_last_not_of('0');
          digits.resize(last == std::string::npos ? 0 : last + 1);
          // With "ss.FFF", 5000000 ticks give "500" and then "5", while 0 ticks leave nothing and
          // take back the point already written.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't': {
        const std::string_view designator = time.Hour < 12 ? "AM" : "PM";
        out += count == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case 'd':
        if (count <= 2) {
          AppendDigits(out, time.Day, count);
        } else {
          out += (count == 3 ? AbbreviatedDayNames : DayNames)[DayOfWeek(time)];
        }
        break;
      case 'M':
        if (count <= 2) {
          AppendDigits(out, time.Month, count);
        } else {
          out += Name(count == 3 ? AbbreviatedMonthNames : MonthNames, time.Month);
        }
        break;
      case 'y':
        if (count <= 2) {
          AppendDigits(out, time.Year % 100, count);
        } else {
          AppendDigits(out, time.Year, count);
        }
        break;
      case 'z':
      case 'K':
        Fail(format, "times carry no time zone");
      case '\'':
      case '"': {
        std::size_t next = i + 1;
        bool closed = false;
        while (next < pattern.size()) {
          const char c = pattern[next++];
          if (c == ch) {
            closed = true;
            break;
          }
          if (c == '\\') {
            // A backslash as the last character leaves closed false, so it is reported as an
            // unclosed quote.
            if (next >= pattern.size()) break;
            out += pattern[next++];
          } else {
            out += c;
          }
        }
        if (!closed) Fail(format, "a quote is not closed");
        // Replaces the count of equal quote characters with the length of the whole quoted part,
        // both quotes included: 3 for 'T'.
        run = next - i;
        break;
      }
      case '%':
        // "%d" is the custom pattern d alone, which a one-letter format could not say.
        if (i + 1 >= pattern.size() || pattern[i + 1] == '%') Fail(format, "'%' must be followed by a pattern letter");
        // The recursion is one level deep, because the single character passed on cannot be
        // another '%'.
        AppendPattern(out, time, pattern.substr(i + 1, 1), format);
        run = 2;
        break;
      case '\\':
        if (i + 1 >= pattern.size()) Fail(format, "'\\' at the end escapes nothing");
        out += pattern[i + 1];
        run = 2;
        break;
      default:
        // Everything else, the separators "/" and ":" included, is copied as written.
        out += ch;
        // Repeated characters are copied one per pass; with the full run kept, "--" would come out
        // as "-".
        run = 1;
        break;
    }
    i += run;
  }
}

// sinceMidnight must be at least zero and less than a day. Anything finer than a tick is dropped:
// 123456789 nanoseconds become 1234567 ticks.
CalendarTime FromDaysAndTime(std::chrono::sys_days days, std::chrono::system_clock::duration sinceMidnight) {
  using namespace std::chrono;
  const year_month_day date{days};
  const hh_mm_ss<system_clock::duration> clock{sinceMidnight};
  CalendarTime time;
  time.Year = static_cast<int>(date.year());
  time.Month = static_cast<int>(static_cast<unsigned>(date.month()));
  time.Day = static_cast<int>(static_cast<unsigned>(date.day()));
  time.Hour = static_cast<int>(clock.hours().count());
  time.Minute = static_cast<int>(clock.minutes().count());
  time.Second = static_cast<int>(clock.seconds().count());
  time.Ticks = static_cast<std::int32_t>(duration_cast<duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(
                                             clock.subseconds())
                                             .count());
  return time;
}

}  // namespace

CalendarTime CalendarTime::FromUniversalTime(std::chrono::system_clock::time_point time) {
  // Rounding down, not towards zero, keeps the time of day positive before 1970: one second before
  // the epoch is 1969-12-31 with 23:59:59 left over.
  const auto days = std::chrono::floor<std::chrono::days>(time);
  return FromDaysAndTime(days, time - days);
}

CalendarTime CalendarTime::FromLocalTime(std::chrono::system_clock::time_point time) {
  // The time_t serves only to look up the offset in force at that moment, daylight saving
  // included. The fraction of the second still comes from time itself.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The local wall clock read as if it were universal time gives the local calendar fields.
  const auto offset = std::chrono::seconds(local.tm_gmtoff);
  const auto shifted = time + offset;
  return FromUniversalTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(shifted));
}

std::string ToText(const CalendarTime& time, std::string_view format) {
  std::string out;
  if (format.size() <= 1) {
    // A lone character is always looked up as a standard format, so "H" is refused and "%H" has to
    // be used for the bare hour. The original format is passed along for the messages.
    AppendPattern(out, time, StandardPattern(format.empty() ? 'G' : format[0], format), format);
  } else {
    AppendPattern(out, time, format, format);
  }
  return out;
}

}  // namespace Engine::Text
