/*
 * Checks a single observable value: when an assignment counts as a change, in which order its two
 * events run, and how the value reads as text. An assignment is compared with the stored value,
 * then OnChange runs before the store and OnChanged after it, and an equal value raises neither.
 * Untyped writes skip both events but check the type. The last test uses handles to engine
 * objects, whose target can disappear while the value still holds them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Ref.h"
#include "Engine/Text/ToText.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace {

using Quillfern::Helpers::Reactive::Boxed;
using Quillfern::Helpers::Reactive::BoxedTypeError;
using Quillfern::Helpers::Reactive::ReactiveValue;

// By the usual comparison this is not equal to itself, which makes it the critical input for the
// equality checks below.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Counts both events of a value.
template <class T>
struct EventCounter {
  // The listeners capture this, so the counter must stay in place for as long as the value raises
  // events.
  explicit EventCounter(ReactiveValue<T>& value) {
    value.OnChanged().AddBaseListener([this] { ++changed; });
    value.OnChange().AddBaseListener([this] { ++changing; });
  }
  int changed = 0;
  int changing = 0;
};

// Makes one assignment and expects both events to run exactly once or not at all, so neither can
// be raised without the other. The value is built with its initial content before the counter is
// attached.
template <class T>
void ExpectAssignment(const T& initial, const T& assigned, bool raises) {
  ReactiveValue<T> value(initial);
  EventCounter<T> counter(value);
  value = assigned;
  EXPECT_EQ(counter.changed, raises ? 1 : 0);
  EXPECT_EQ(counter.changing, raises ? 1 : 0);
}

TEST(ReactiveValue, AssigningAnEqualValueRaisesNothing) {
  ExpectAssignment<int>(5, 5, false);
  // With a plain == this would count as a change on every assignment, since NaN differs from
  // itself. The two zeros below must count as equal although their signs differ.
  ExpectAssignment<double>(nan, nan, false);
  ExpectAssignment<double>(0.0, -0.0, false);
  ExpectAssignment<float>(-0.0f, 0.0f, false);
  // The second text is built at run time in its own buffer, so it is equal only by content.
  ExpectAssignment<std::string>("coin", std::string("co") + "in", false);
  ExpectAssignment<std::optional<std::string>>(std::nullopt, std::nullopt, false);
  ExpectAssignment<bool>(false, false, false);
}

TEST(ReactiveValue, AssigningADifferentValueRaisesBothEventsOnce) {
  ExpectAssignment<int>(5, 6, true);
  ExpectAssignment<double>(1.0, nan, true);
  ExpectAssignment<double>(nan, 1.0, true);
  ExpectAssignment<std::string>("coin", "wood", true);
  // An absent text and an empty one are different values, so going from one to the other is a
  // change.
  ExpectAssignment<std::optional<std::string>>(std::nullopt, std::string(), true);
  ExpectAssignment<std::optional<std::string>>(std::string("gem"), std::nullopt, true);
}

TEST(ReactiveValue, OnChangeSeesTheOldValueAndOnChangedTheNewInListenerOrder) {
  ReactiveValue<int> value(1);
  std::vector<std::string> log;
  value.OnChange().Add(std::function<void(int, int)>([&](int previous, int next) {
    log.push_back("change " + std::to_string(previous) + "->" + std::to_string(next) + " stored " +
                  std::to_string(value.Value()));
  }));
  value.OnChanged().Add(std::function<void(int)>([&](int next) {
    log.push_back("A " + std::to_string(next) + " stored " + std::to_string(value.Value()));
  }));
  value.OnChanged().Add(std::function<void(int)>([&](int next) { log.push_back("B " + std::to_string(next)); }));

  value = 2;

  // OnChange gets 1 and 2 while 1 is still stored. Both OnChanged listeners run after the store,
  // in the order they were added.
  EXPECT_EQ(log, (std::vector<std::string>{"change 1->2 stored 1", "A 2 stored 2", "B 2"}));
}

TEST(ReactiveValue, PreprocessorTransformsTheStoreButOnChangedCarriesTheAssignedValue) {
  ReactiveValue<int> value(ReactiveValue<int>::SetPreprocessor([](const int& v) { return v * 2; }));
  std::vector<int> heard;
  value.OnChanged().Add(std::function<void(int)>([&](int v) { heard.push_back(v); }));

  value = 3;
  // The assigned 3 is doubled before it is stored, but the event carries the 3.
  EXPECT_EQ(value.Value(), 6);
  value = 3;  // compared with the stored 6, so it counts as a change again
  EXPECT_EQ(value.Value(), 6);
  // The comparison uses the assigned value before it is processed: 6 equals the stored 6, so
  // nothing is stored or raised. Processing first would give 12 and a third event.
  value = 6;  // equal to what is stored
  EXPECT_EQ(heard, (std::vector<int>{3, 3}));
}

TEST(ReactiveValue, ListenersAfterAReentrantAssignmentStillSeeTheirOwnValue) {
  // A listener that corrects the value re-enters the assignment; later listeners of the outer
  // raise must still get the value that raise was about, not the storage.
  ReactiveValue<std::string> name;
  std::vector<std::string> heard;
  name.OnChanged().Add(std::function<void(const std::string&)>([&](const std::string& v) {
    // The corrected text no longer matches the condition, so the nested assignment does not start
    // another one.
    if (v == "  ") name = "guest";
  }));
  name.OnChanged().Add(std::function<void(const std::string&)>([&](const std::string& v) { heard.push_back(v); }));

  name = "  ";

  EXPECT_EQ(name.Value(), "guest");
  // The nested raise finishes before the outer one goes on, so "guest" is heard first. The last
  // value a listener hears may therefore not be the stored one.
  EXPECT_EQ(heard, (std::vector<std::string>{"guest", "  "}));
}

TEST(ReactiveValue, SilentStoreRaisesNothingAndChecksTheType) {
  ReactiveValue<int> value(1);
  EventCounter<int> counter(value);

  value.SetUntypedValue(Boxed(9));
  EXPECT_EQ(value.Value(), 9);
  EXPECT_EQ(counter.changed + counter.changing, 0);

  // The box must hold exactly an int: 9.0 is refused although it is a whole number, and so is an
  // empty box. Both throw before the stored 9 is touched.
  EXPECT_THROW(value.SetUntypedValue(Boxed(9.0)), BoxedTypeError);
  EXPECT_THROW(value.SetUntypedValue(Boxed()), BoxedTypeError);
  EXPECT_EQ(value.Value(), 9);

  ReactiveValue<std::optional<std::string>> text(std::string("x"));
  // For an optional type the empty box is a valid value and means absent, where the plain int
  // above refuses it.
  text.SetUntypedValue(Boxed());
  EXPECT_FALSE(text.Value().has_value());
  text.SetUntypedValue(Boxed("abc"));
  EXPECT_EQ(text.Value(), std::optional<std::string>("abc"));
}

TEST(ReactiveValue, UntypedValueBoxesAbsentAsNull) {
  ReactiveValue<std::optional<std::string>> text;
  // An absent optional becomes a null box, not a box holding an empty optional, so untyped callers
  // need only one test for "no value".
  EXPECT_TRUE(text.UntypedValue().IsNull());
  ReactiveValue<int> number(4);
  ASSERT_TRUE(number.UntypedValue().Holds<int>());
  EXPECT_EQ(number.UntypedValue().To<int>(), 4);
}

TEST(ReactiveValue, TextForms) {
  EXPECT_EQ(ReactiveValue<bool>(true).ToString(), "True");
  EXPECT_EQ(ReactiveValue<bool>(false).ToString(), "False");
  EXPECT_EQ(ReactiveValue<std::optional<std::string>>().ToString(), "null");
  EXPECT_EQ(ReactiveValue<std::string>("abc").ToString(), "abc");
  EXPECT_EQ(ReactiveValue<int>(-42).ToString(), "-42");

  // Numbers read as the game's shared formatter writes them, so a value shows the same in a log
  // line and in a label: in full up to 1E+16 (a float to 1E+08), "∞" for an infinity.
  struct Case {
    double value;
    const char* text;
  };
  // The cases sit on both sides of each switch in notation: 1e16 is written in full and 1e17 with
  // an exponent, 0.0001 in full and 1e-5 as "1E-05".
  for (const Case& c :
       {Case{120.0, "120"}, Case{0.1, "0.1"}, Case{-2.5, "-2.5"}, Case{1e15, "1000000000000000"},
        Case{1e16, "10000000000000000"}, Case{1e17, "1E+17"}, Case{123456789012345.0, "123456789012345"},
        Case{1e-5, "1E-05"}, Case{0.0001, "0.0001"}, Case{nan, "NaN"}, Case{-inf, "-\xE2\x88\x9E"}}) {
    EXPECT_EQ(ReactiveValue<double>(c.value).ToString(), c.text) << c.value;
    // Comparing with the formatter as well makes the test fail if the two ever drift apart, even
    // where the expected text still fits one of them.
    EXPECT_EQ(ReactiveValue<double>(c.value).ToString(), Engine::Text::ToText(c.value)) << c.value;
  }
  struct FloatCase {
    float value;
    const char* text;
  };
  // The float nearest to 123456789 is 123456792. The text shows only the digits needed to read the
  // same float back, which gives 123456790.
  for (const FloatCase& c :
       {FloatCase{1.1f, "1.1"}, FloatCase{1e7f, "10000000"}, FloatCase{123456789.0f, "123456790"},
        FloatCase{1e9f, "1E+09"}, FloatCase{std::numeric_limits<float>::infinity(), "\xE2\x88\x9E"}}) {
    EXPECT_EQ(ReactiveValue<float>(c.value).ToString(), c.text) << c.value;
    EXPECT_EQ(ReactiveValue<float>(c.value).ToString(), Engine::Text::ToText(c.value)) << c.value;
  }
}

TEST(ReactiveValue, ConvertsToItsValue) {
  ReactiveValue<int> level(3);
  const int read = level;
  EXPECT_EQ(read, 3);
  EXPECT_TRUE(level == 3);
}

}  // namespace

namespace {

class Entity : public Engine::Object {
 public:
  // The name given to the base is the same word as the type name, which is why the text form below
  // reads "Entity (Entity)".
  explicit Entity(Engine::Application& owner) : Object(owner, "Entity") {}
  std::string_view TypeName() const override { return "Entity"; }
};

TEST(ReactiveValue, ObjectHandlesCompareByTargetAndReadAsNullOnceGone) {
  // The entity is built with a reference to this application, so the application is declared first
  // and outlives it.
  Engine::Application application(Engine::ApplicationSettings{});
  ReactiveValue<Engine::Ref<Entity>> target;
  int events = 0;
  target.OnChanged().AddBaseListener([&] { ++events; });
  EXPECT_EQ(target.ToString(), "null");

  auto entity = std::make_unique<Entity>(application);
  target = Engine::Ref<Entity>(entity.get());
  target = Engine::Ref<Entity>(entity.get());  // the same target again
  // The two handles are separate objects with the same target, so the second assignment is equal
  // to the first and raises nothing.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(target.ToString(), "Entity (Entity)");

  entity.reset();
  // Destroying the entity raises no event. The value still holds its handle, but that handle now
  // reads as null, both as text and as a box.
  EXPECT_EQ(target.ToString(), "null");
  EXPECT_TRUE(target.UntypedValue().IsNull());
  target = nullptr;  // equal to an empty handle: nothing to announce
  EXPECT_EQ(events, 1);
}

}  // namespace
