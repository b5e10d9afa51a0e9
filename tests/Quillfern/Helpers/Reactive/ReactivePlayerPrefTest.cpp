/*
 * Checks settings that behave like observable values but keep their data in a key-value store.
 * Each test builds its own store and passes it to the setting, then compares what the setting
 * returns with what the store holds under the key. Writes go through the setting and raise events,
 * while writes made directly to the store are seen by the next read without one. The rest covers
 * how dates and time spans are encoded as text and numbers, and what happens when a stored value
 * can't be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Engine/IO/PlayerPrefs.h"
#include "Quillfern/Helpers/Reactive/ReactivePlayerPref.h"
#include "ReactiveTestSupport.h"

namespace {

using namespace Quillfern::Helpers::Reactive;
using namespace std::chrono;

PrefDateTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss, int micro = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss} + microseconds{micro};
}

TEST(ReactivePlayerPref, AnUnsetBoolReadsItsDefaultAndWritingItChangesNothing) {
  Engine::PlayerPrefs store;
  ReactivePlayerPrefBool sound("AudioController::Sound", true, &store);
  int events = 0;
  sound.OnChanged().AddBaseListener([&] { ++events; });

  EXPECT_TRUE(sound.Value());
  EXPECT_TRUE(sound.IsDefault());
  sound = true;
  // The write equals the default that an unset key already reads as, so it is no change: no key is
  // created and no event raised.
  EXPECT_FALSE(store.HasKey("AudioController::Sound"));
  EXPECT_EQ(events, 0);
}

TEST(ReactivePlayerPref, WritingFalseStoresZeroAndRaisesOnce) {
  Engine::PlayerPrefs store;
  ReactivePlayerPrefBool music("AudioController::Music", true, &store);
  std::vector<bool> heard;
  music.OnChanged().Add(std::function<void(bool)>([&](bool on) { heard.push_back(on); }));

  music = false;
  music = false;
  // The fallback 99 separates a stored 0 from a missing key, which would return 99.
  EXPECT_EQ(store.GetInt("AudioController::Music", 99), 0);
  // The second write of false equals the stored value, so one event was heard.
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_FALSE(music.IsDefault());
  EXPECT_EQ(music.ToString(), "AudioController::Music=False");

  music = true;
  // Going back to the default stores 1 once the key exists; the key is not dropped.
  EXPECT_EQ(store.GetInt("AudioController::Music"), 1);
}

TEST(ReactivePlayerPref, ReadsAskTheStoreEveryTime) {
  Engine::PlayerPrefs store;
  ReactivePlayerPrefInt level("level", 1, &store);
  int events = 0;
  level.OnChanged().AddBaseListener([&] { ++events; });
  store.SetInt("level", 4);
  // The setting keeps no stale copy: it returns 4 although the store was changed behind its back.
  // That direct write raised no event.
  EXPECT_EQ(level.Value(), 4);
  EXPECT_EQ(static_cast<int>(level), 4);
  EXPECT_EQ(events, 0);

  ReactivePlayerPrefBool flag("flag", false, &store);
  store.SetInt("flag", 2);
  EXPECT_TRUE(flag.Value());  // anything but 0 is true
}

TEST(ReactivePlayerPref, EncodingsOfTheOtherTypes) {
  Engine::PlayerPrefs store;
  ReactivePlayerPrefFloat volume("volume", 0.5f, &store);
  ReactivePlayerPrefString name("name", "guest", &store);
  ReactivePlayerPrefTimeSpan cooldown("cooldown", hours{1}, &store);

  EXPECT_EQ(volume.Value(), 0.5f);
  EXPECT_EQ(name.Value(), "guest");
  volume = 0.25f;
  name = "Ann";
  cooldown = duration_cast<PrefTimeSpan>(hours{36});

  EXPECT_EQ(store.GetFloat("volume"), 0.25f);
  EXPECT_EQ(store.GetString("name"), "Ann");
  // 36 hours are 1.5 days, which a float holds exactly, so the value comes back unchanged. As text
  // it is one day and twelve hours, "1.12:00:00".
  EXPECT_EQ(store.GetFloat("cooldown"), 1.5f);  // days, as a 32-bit float
  EXPECT_EQ(cooldown.Value(), hours{36});
  EXPECT_EQ(cooldown.ToString(), "cooldown=1.12:00:00");
}

TEST(ReactivePlayerPref, TimeSpansComeBackToTheMillisecond) {
  Engine::PlayerPrefs store;
  // An hour is 0.041666668 days as a float: read back, it rounds to whole milliseconds.
  ReactivePlayerPrefTimeSpan unset("unset", hours{1}, &store);
  // That float is about 0.1 milliseconds more than an hour, so without rounding the comparison
  // would fail.
  EXPECT_EQ(unset.Value(), hours{1});

  store.SetFloat("bad", std::numeric_limits<float>::quiet_NaN());
  ReactivePlayerPrefTimeSpan bad("bad", minutes{5}, &store);
  // A stored value that is not a number can't become a time span, so the default of five minutes
  // is returned.
  EXPECT_EQ(bad.Value(), minutes{5});

  // The sign stands in front of the whole text, a day part of zero is left out, and the fraction
  // has seven digits, so 5 milliseconds read ".0050000".
  EXPECT_EQ(ReactivePlayerPrefTimeSpan::Format(-(hours{2} + milliseconds{5})), "-02:00:00.0050000");
}

TEST(ReactivePlayerPref, DatesAreStoredAsMonthDayYearAndReadBackToTheSecond) {
  Engine::PlayerPrefs store;
  ReactivePlayerPrefDateTime lastVisit("lastVisit", At(2000, 1, 1, 0, 0, 0), &store);
  lastVisit = At(2024, 12, 18, 14, 3, 5, 750000);
  // The text holds whole seconds, and the 750 milliseconds are cut off, not rounded up to
  // 14:03:06.
  EXPECT_EQ(store.GetString("lastVisit"), "12/18/2024 14:03:05");
  EXPECT_EQ(lastVisit.Value(), At(2024, 12, 18, 14, 3, 5));
  EXPECT_EQ(lastVisit.ToString(), "lastVisit=12/18/2024 14:03:05");

  store.SetString("lastVisit", "yesterday");
  // Text that is not a date gives the default instead of failing.
  EXPECT_EQ(lastVisit.Value(), At(2000, 1, 1, 0, 0, 0));
}

TEST(ReactivePlayerPref, DateTexts) {
  struct Case {
    const char* text;
    bool readable;
    PrefDateTime expected;
  };
  // Spaces may surround every part, a year of 24 means 2024, and a time alone falls on the first
  // day of year 1. With PM, 2:03 becomes 14:03, and 12 am is hour 0. Refused are a February 29
  // outside a leap year, a month 13, an hour 24, an hour 13 with PM, a time zone offset, and a
  // date without a year.
  const std::vector<Case> cases = {
      {"12/18/2024 14:03:05", true, At(2024, 12, 18, 14, 3, 5)},
      {"  12 / 18 / 2024   14 : 03 : 05  ", true, At(2024, 12, 18, 14, 3, 5)},
      {"1/2/2024", true, At(2024, 1, 2, 0, 0, 0)},
      {"1/2/24 2:03 PM", true, At(2024, 1, 2, 14, 3, 0)},
      {"12/31/2024 12:00:00 am", true, At(2024, 12, 31, 0, 0, 0)},
      {"2024-12-18T14:03:05.25", true, At(2024, 12, 18, 14, 3, 5, 250000)},
      {"14:03", true, At(1, 1, 1, 14, 3, 0)},
      {"02/29/2024 00:00:00", true, At(2024, 2, 29, 0, 0, 0)},
      {"02/29/2023 00:00:00", false, {}},
      {"13/01/2024", false, {}},
      {"12/18/2024 24:00:00", false, {}},
      {"12/18/2024 13:00 PM", false, {}},
      {"12/18/2024 14:03:05 +01:00", false, {}},
      {"", false, {}},
      {"12/18", false, {}},
  };
  for (const Case& c : cases) {
    PrefDateTime value{};
    EXPECT_EQ(ReactivePlayerPrefDateTime::TryParse(c.text, value), c.readable) << c.text;
    // The parsed value is compared only on success; what a failed parse leaves in it is not part
    // of the contract tested here.
    if (c.readable) {
      EXPECT_EQ(value, c.expected) << c.text;
    }
  }
  // Every part is padded with zeros, the year to four digits, so year 5 is written as 0005.
  EXPECT_EQ(ReactivePlayerPrefDateTime::Format(At(5, 3, 4, 9, 8, 7)), "03/04/0005 09:08:07");
}

TEST(ReactivePlayerPref, UntypedWritesOfAnotherTypeAreRefused) {
  ReactiveTest::LogCapture log;
  Engine::PlayerPrefs store;
  ReactivePlayerPrefBool sound("sound", true, &store);
  IReadWriteReactive<>& untyped = sound;

  // The number 1 is refused although the store itself encodes true as 1: the box must hold a bool.
  // The refusal is logged and leaves the key unset.
  untyped.SetUntypedValue(Boxed(1));
  EXPECT_FALSE(store.HasKey("sound"));
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Trying to set 1 to bool"});

  untyped.SetUntypedValue(Boxed(false));
  EXPECT_EQ(store.GetInt("sound", 5), 0);
  EXPECT_EQ(untyped.UntypedValue().To<bool>(), false);
}

TEST(ReactivePlayerPref, WithoutAStoreItUsesTheApplications) {
  Engine::ApplicationSettings settings;  // no data folder: a store in memory
  Engine::Application application(settings);
  // With no store given, the setting uses the one of the running application, so the application
  // must be created first.
  ReactivePlayerPrefInt language("localizatorForceLanguage", 0);
  language = 3;
  EXPECT_EQ(application.GetPlayerPrefs().GetInt("localizatorForceLanguage"), 3);
}

}  // namespace
