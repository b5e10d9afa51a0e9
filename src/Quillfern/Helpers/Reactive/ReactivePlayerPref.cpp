/*
 * Reads and writes typed preferences in the engine's store, turning dates and time spans into
 * forms kept there. Each access asks Store() again; without a store, reads fall back to the
 * default value and writes are reported and dropped. Dates travel as text: Format writes one fixed
 * shape, while TryParse accepts several by running a Scanner through ParseDate and then ParseTime.
 * Time spans travel as a float number of days, through TotalDays when written and TryFromDays when
 * read. The equality check and the change event belong to SetValue in the base class, so calling
 * Set directly raises no event.
 */
#include "Quillfern/Helpers/Reactive/ReactivePlayerPref.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Engine/IO/PlayerPrefs.h"

namespace Quillfern::Helpers::Reactive {

namespace Detail {

// Runs on each access instead of once at construction, so a preference built before the
// application finds the store once there is one. The result may be null, and callers must check
// it.
Engine::PlayerPrefs* ResolvePlayerPrefs(Engine::PlayerPrefs* given) {
  return given != nullptr ? given : Engine::PlayerPrefs::Current();
}

void ReportNoPlayerPrefs(const std::string& key) {
  Engine::Logger::ErrorToCurrent("ReactivePlayerPref: no preference store to keep '" + key + "' in");
}

}  // namespace Detail

namespace {

// Reads the few shapes of date and time text the preference file may hold.
class Scanner {
 public:
  // Keeps only a view, so the source text must outlive the scanner.
  explicit Scanner(std::string_view source) : text(source) {}

  void SkipSpace() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  bool AtEnd() const { return at >= text.size(); }
  std::size_t Position() const { return at; }
  void Rewind(std::size_t position) { at = position; }

  // Moves on only after a match, so callers can test for one optional character after another.
  bool Char(char expected) {
    if (at < text.size() && text[at] == expected) {
      ++at;
      return true;
    }
    return false;
  }
  // The input is upper-cased before the comparison, so expected must itself be a capital letter.
  bool CharIgnoringCase(char expected) {
    if (at < text.size() && std::toupper(static_cast<unsigned char>(text[at])) == expected) {
      ++at;
      return true;
    }
    return false;
  }
  // Up to maxDigits decimal digits; `digits` tells how many there were.
  bool Number(int& value, int& digits, int maxDigits) {
    value = 0;
    digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      // One digit too many fails the number instead of splitting it: "123" with a limit of 2 is
      // refused. The limit also keeps value within an int, as callers ask for at most 7 digits.
      if (digits == maxDigits) return false;
      value = value * 10 + (text[at] - '0');
      ++digits;
      ++at;
    }
    return digits > 0;
  }

 private:
  std::string_view text;
  std::size_t at = 0;
};

struct ParsedDate {
  int Year = 1;
  int Month = 1;
  int Day = 1;
};

bool ParseDate(Scanner& scanner, ParsedDate& date) {
  const std::size_t start = scanner.Position();
  int first = 0, firstDigits = 0;
  if (!scanner.Number(first, firstDigits, 4)) return false;
  scanner.SkipSpace();
  const bool slash = scanner.Char('/');
  // A dash counts only after a four-digit year, so "2024-12-18" goes on while "12-18-2024" is not
  // taken as a date.
  const bool dash = !slash && firstDigits == 4 && scanner.Char('-');
  // Without a separator the digits may be the hour of a time alone, as in "14:03", so they are
  // given back for ParseTime to read.
  if (!slash && !dash) {
    scanner.Rewind(start);
    return false;
  }
  const char separator = slash ? '/' : '-';
  int second = 0, secondDigits = 0, third = 0, thirdDigits = 0;
  scanner.SkipSpace();
  if (!scanner.Number(second, secondDigits, 2)) return false;
  scanner.SkipSpace();
  if (!scanner.Char(separator)) return false;
  scanner.SkipSpace();
  if (!scanner.Number(third, thirdDigits, 4)) return false;
  if (firstDigits == 4) {  // year first
    if (thirdDigits > 2) return false;
    date = {first, second, third};
    return true;
  }
  // What remains is month/day/year, whose year must have two or four digits.
  if (firstDigits > 2 || (thirdDigits != 4 && thirdDigits != 2)) return false;
  int year = third;
  // Two-digit years split at 49: 49 becomes 2049 and 50 becomes 1950.
  if (thirdDigits == 2) year += third <= 49 ? 2000 : 1900;
  date = {year, first, second};
  return true;
}

struct ParsedTime {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Microsecond = 0;
};

// Fills time field by field while reading, so its contents are usable only when the result is
// true.
bool ParseTime(Scanner& scanner, ParsedTime& time) {
  int digits = 0;
  if (!scanner.Number(time.Hour, digits, 2)) return false;
  scanner.SkipSpace();
  if (!scanner.Char(':')) return false;
  scanner.SkipSpace();
  if (!scanner.Number(time.Minute, digits, 2)) return false;
  const std::size_t afterMinutes = scanner.Position();
  scanner.SkipSpace();
  if (scanner.Char(':')) {
    scanner.SkipSpace();
    if (!scanner.Number(time.Second, digits, 2)) return false;
    if (scanner.Char('.')) {
      // Up to seven fraction digits; the seventh is below a microsecond and is dropped.
      int fraction = 0, fractionDigits = 0;
      if (!scanner.Number(fraction, fractionDigits, 7)) return false;
      // Scales the fraction to microseconds: ".5" is multiplied by ten five times to give 500000,
      // and ".1234567" is cut to 123456.
      if (fractionDigits == 7) {
        fraction /= 10;
        fractionDigits = 6;
      }
      while (fractionDigits++ < 6) fraction *= 10;
      time.Microsecond = fraction;
    }
  } else {
    scanner.Rewind(afterMinutes);
  }
  const std::size_t beforeMarker = scanner.Position();
  scanner.SkipSpace();
  const bool am = scanner.CharIgnoringCase('A');
  const bool pm = !am && scanner.CharIgnoringCase('P');
  if (am || pm) {
    // With a marker the hour must be on the 12-hour clock, so "13:00 PM" is refused. Below, 12 AM
    // becomes 0, 12 PM stays 12 and 2 PM becomes 14.
    if (!scanner.CharIgnoringCase('M') || time.Hour < 1 || time.Hour > 12) return false;
    if (am && time.Hour == 12) time.Hour = 0;
    if (pm && time.Hour < 12) time.Hour += 12;
  } else {
    scanner.Rewind(beforeMarker);
  }
  // Number cannot yield a negative value, so upper bounds are enough. "24:00" and a second of 60
  // are refused.
  return time.Hour <= 23 && time.Minute <= 59 && time.Second <= 59;
}

}  // namespace

bool ReactivePlayerPrefBool::Get() const {
  Engine::PlayerPrefs* store = Store();
  if (store == nullptr) return DefaultValue();
  // The default passes through the same integer form, and a stored value other than 0 reads as
  // true.
  return store->GetInt(Key(), DefaultValue() ? 1 : 0) != 0;
}

void ReactivePlayerPrefBool::Set(const bool& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetInt(Key(), value ? 1 : 0);
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

int ReactivePlayerPrefInt::Get() const {
  Engine::PlayerPrefs* store = Store();
  return store != nullptr ? store->GetInt(Key(), DefaultValue()) : DefaultValue();
}

void ReactivePlayerPrefInt::Set(const int& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetInt(Key(), value);
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

float ReactivePlayerPrefFloat::Get() const {
  Engine::PlayerPrefs* store = Store();
  return store != nullptr ? store->GetFloat(Key(), DefaultValue()) : DefaultValue();
}

void ReactivePlayerPrefFloat::Set(const float& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetFloat(Key(), value);
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

std::string ReactivePlayerPrefString::Get() const {
  Engine::PlayerPrefs* store = Store();
  return store != nullptr ? store->GetString(Key(), DefaultValue()) : DefaultValue();
}

void ReactivePlayerPrefString::Set(const std::string& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetString(Key(), value);
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

PrefDateTime ReactivePlayerPrefDateTime::Get() const {
  Engine::PlayerPrefs* store = Store();
  // Both a missing key and text that TryParse refuses give the default, so a damaged entry does
  // not surface as an error.
  if (store == nullptr || !store->HasKey(Key())) return DefaultValue();
  PrefDateTime value;
  if (!TryParse(store->GetString(Key()), value)) return DefaultValue();
  return value;
}

void ReactivePlayerPrefDateTime::Set(const PrefDateTime& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetString(Key(), Format(value));
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

std::string ReactivePlayerPrefDateTime::Format(PrefDateTime value) {
  using namespace std::chrono;
  // Floor, unlike a truncating cast, also rounds down before 1970: half a second before the epoch
  // becomes 12/31/1969 23:59:59. It keeps the time of day below from going negative too.
  const auto wholeSeconds = floor<seconds>(value);
  const auto midnight = floor<days>(wholeSeconds);
  const year_month_day date{midnight};
  const hh_mm_ss time{wholeSeconds - midnight};
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

bool ReactivePlayerPrefDateTime::TryParse(std::string_view text, PrefDateTime& value) {
  using namespace std::chrono;
  Scanner scanner(text);
  scanner.SkipSpace();
  // The initial 1/1/1 stays in place when the text holds only a time.
  ParsedDate date;
  const bool hasDate = ParseDate(scanner, date);
  ParsedTime time;
  bool hasTime = false;
  if (hasDate) {
    const std::size_t afterDate = scanner.Position();
    scanner.SkipSpace();
    // The T is optional, so "2024-12-18T14:03" and "2024-12-18 14:03" read alike.
    scanner.Char('T');
    scanner.SkipSpace();
    if (scanner.AtEnd()) {
      // Going back puts a T with no time after it in front of the scanner again, and the end check
      // below then refuses the text.
      scanner.Rewind(afterDate);
    } else {
      if (!ParseTime(scanner, time)) return false;
      hasTime = true;
    }
  } else {
    hasTime = ParseTime(scanner, time);
  }
  scanner.SkipSpace();
  if ((!hasDate && !hasTime) || !scanner.AtEnd()) return false;

  if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31) {
    return false;
  }
  const year_month_day calendar{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                                day{static_cast<unsigned>(date.Day)}};
  // The range check above lets through days that their month lacks; this refuses 02/30/2024 but
  // keeps 02/29/2024.
  if (!calendar.ok()) return false;
  value = sys_days{calendar} + hours{time.Hour} + minutes{time.Minute} + seconds{time.Second} +
          microseconds{time.Microsecond};
  return true;
}

PrefTimeSpan ReactivePlayerPrefTimeSpan::Get() const {
  Engine::PlayerPrefs* store = Store();
  // The default takes the same route as a stored value, through float days and back to whole
  // milliseconds, so a missing key may return it slightly rounded. The exact default comes back
  // only when the number is no valid span.
  const float defaultDays = static_cast<float>(TotalDays(DefaultValue()));
  const float days = store != nullptr ? store->GetFloat(Key(), defaultDays) : defaultDays;
  PrefTimeSpan span;
  return TryFromDays(days, span) ? span : DefaultValue();
}

void ReactivePlayerPrefTimeSpan::Set(const PrefTimeSpan& value) {
  if (Engine::PlayerPrefs* store = Store()) {
    store->SetFloat(Key(), static_cast<float>(TotalDays(value)));
  } else {
    Detail::ReportNoPlayerPrefs(Key());
  }
}

bool ReactivePlayerPrefTimeSpan::TryFromDays(double days, PrefTimeSpan& span) {
  // NaN would pass the limit check below, since comparisons with it are false, and converting it
  // to an integer is undefined.
  if (!std::isfinite(days)) return false;
  // Whole milliseconds, halves away from zero.
  const double milliseconds = days * 86'400'000.0 + (days >= 0 ? 0.5 : -0.5);
  // Dividing by 1000 leaves room for the later multiplication from milliseconds to microseconds,
  // which must fit in 64 bits.
  constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 1000);
  if (std::fabs(milliseconds) >= limit) return false;
  span = PrefTimeSpan{static_cast<std::int64_t>(milliseconds) * 1000};
  return true;
}

double ReactivePlayerPrefTimeSpan::TotalDays(PrefTimeSpan span) {
  // The divisor is the microseconds in a day, so 36 hours gives 1.5.
  return static_cast<double>(span.count()) / 86'400'000'000.0;
}

std::string ReactivePlayerPrefTimeSpan::Format(PrefTimeSpan span) {
  const bool negative = span.count() < 0;
  // In 100 ns ticks, the resolution of the seven fraction digits.
  const std::uint64_t ticks = static_cast<std::uint64_t>(negative ? -span.count() : span.count()) * 10;
  constexpr std::uint64_t ticksPerSecond = 10'000'000;
  // For 93,784,500,000 microseconds this is 93784 seconds with a fraction of 5000000 ticks, which
  // comes out as "1.02:03:04.5000000".
  const std::uint64_t totalSeconds = ticks / ticksPerSecond;
  const std::uint64_t fraction = ticks % ticksPerSecond;
  const std::uint64_t wholeDays = totalSeconds / 86400;
  std::string text = negative ? "-" : "";
  // Days and fraction are written only when they are not zero, so an empty span is "00:00:00".
  if (wholeDays != 0) text += fmt::format("{}.", wholeDays);
  text += fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60);
  if (fraction != 0) text += fmt::format(".{:07}", fraction);
  return text;
}

}  // namespace Quillfern::Helpers::Reactive
