#pragma once
// ReactivePlayerPref<T>: one entry of the engine's preference store seen as a reactive value.
// It keeps no copy of the value: every read asks the store, so a change made to the store
// directly is seen by the next read (without an event). Writing an equal value does nothing;
// writing another stores it and raises OnChanged.
//
// The typed subclasses fix how each type is kept in the store:
//   ReactivePlayerPrefBool      integer 1 / 0
//   ReactivePlayerPrefInt       integer
//   ReactivePlayerPrefFloat     float
//   ReactivePlayerPrefString    string
//   ReactivePlayerPrefDateTime  string "12/18/2024 14:03:05" (month/day/year, 24-hour, no zone)
//   ReactivePlayerPrefTimeSpan  float: the span's total days as a 32-bit float
//
// The store is the one given at construction, else the current application's.

#include <chrono>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "Engine/Core/Event.h"
#include "Quillfern/Helpers/Reactive/Boxed.h"
#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Engine {
class PlayerPrefs;
}

namespace Quillfern::Helpers::Reactive {

// A calendar date and time without a time zone, to the microsecond.
using PrefDateTime = std::chrono::sys_time<std::chrono::microseconds>;
using PrefTimeSpan = std::chrono::microseconds;

namespace Detail {
// The preference store to use: the given one, else the current application's, else null.
Engine::PlayerPrefs* ResolvePlayerPrefs(Engine::PlayerPrefs* given);
void ReportNoPlayerPrefs(const std::string& key);
}  // namespace Detail

template <class T>
class ReactivePlayerPref : public IReactive<T>, public IReadWriteReactive<T> {
 public:
  using ChangeEvent = typename IReactive<T>::ChangeEvent;

  ReactivePlayerPref(std::string storeKey, T fallback, Engine::PlayerPrefs* store = nullptr)
      : key(std::move(storeKey)), defaultValue(std::move(fallback)), explicitStore(store) {}
  ReactivePlayerPref(const ReactivePlayerPref&) = delete;
  ReactivePlayerPref& operator=(const ReactivePlayerPref&) = delete;
  ~ReactivePlayerPref() override = default;

  virtual T Get() const = 0;
  virtual void Set(const T& value) = 0;

  const std::string& Key() const { return key; }
  const T& DefaultValue() const { return defaultValue; }

  // Reads the store; the reference stays valid until the next read.
  const T& Value() const override {
    lastRead = Get();
    return lastRead;
  }
  void SetValue(const T& value) override {
    if (ReactiveEquals(value, Get())) return;
    Set(value);
    onChanged.Invoke(value);
  }
  ReactivePlayerPref& operator=(const T& value) {
    SetValue(value);
    return *this;
  }
  operator T() const { return Get(); }  // NOLINT: reads like the value it holds

  ChangeEvent& OnChanged() override { return onChanged; }

  Boxed UntypedValue() const override { return Boxed(Get()); }
  // A value of another type is refused with an error and nothing is stored.
  void SetUntypedValue(const Boxed& boxed) override {
    if (!boxed.Holds<T>()) {
      Engine::Logger::ErrorToCurrent(fmt::format("Trying to set {0} to {1}", boxed.ToString(), TypeName<T>()));
      return;
    }
    SetValue(boxed.To<T>());
  }

  bool IsDefault() const { return ReactiveEquals(Get(), defaultValue); }

  std::string ToString() const { return fmt::format("{0}={1}", key, FormatValue(Get())); }

 protected:
  Engine::PlayerPrefs* Store() const { return Detail::ResolvePlayerPrefs(explicitStore); }
  virtual std::string FormatValue(const T& value) const { return ToText(value); }

 private:
  std::string key;
  T defaultValue;
  ChangeEvent onChanged;
  Engine::PlayerPrefs* explicitStore;
  mutable T lastRead{};
};

class ReactivePlayerPrefBool final : public ReactivePlayerPref<bool> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  bool Get() const override;
  void Set(const bool& value) override;
};

class ReactivePlayerPrefInt final : public ReactivePlayerPref<int> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  int Get() const override;
  void Set(const int& value) override;
};

class ReactivePlayerPrefFloat final : public ReactivePlayerPref<float> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  float Get() const override;
  void Set(const float& value) override;
};

class ReactivePlayerPrefString final : public ReactivePlayerPref<std::string> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  std::string Get() const override;
  void Set(const std::string& value) override;
};

class ReactivePlayerPrefDateTime final : public ReactivePlayerPref<PrefDateTime> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  PrefDateTime Get() const override;
  void Set(const PrefDateTime& value) override;

  // "MM/dd/yyyy HH:mm:ss"; fractions of a second are dropped.
  static std::string Format(PrefDateTime value);
  // Reads month/day/year or year-month-day dates, each with an optional time (H:mm[:ss[.f]],
  // optionally AM/PM), or a time alone (on 01/01/0001); white space around and between the
  // parts is allowed. False for anything else, or a date that does not exist.
  static bool TryParse(std::string_view text, PrefDateTime& value);

 protected:
  std::string FormatValue(const PrefDateTime& value) const override { return Format(value); }
};

class ReactivePlayerPrefTimeSpan final : public ReactivePlayerPref<PrefTimeSpan> {
 public:
  using ReactivePlayerPref::ReactivePlayerPref;
  using ReactivePlayerPref::operator=;
  PrefTimeSpan Get() const override;
  void Set(const PrefTimeSpan& value) override;

  // A span of `days`, to the millisecond; nothing for a number that is no span (NaN, too large).
  static bool TryFromDays(double days, PrefTimeSpan& span);
  static double TotalDays(PrefTimeSpan span);
  // "[-][d.]hh:mm:ss[.fffffff]"
  static std::string Format(PrefTimeSpan span);

 protected:
  std::string FormatValue(const PrefTimeSpan& value) const override { return Format(value); }
};

}  // namespace Quillfern::Helpers::Reactive
