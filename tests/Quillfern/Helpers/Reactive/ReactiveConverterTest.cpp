/*
 * Checks how reactive values pass through nlohmann JSON: they are written as the bare value they
 * hold and read back into the existing object without raising events. Empty pointers get a new
 * object for some value types, while others log an error and stay empty. Containers are refused by
 * the value converter. The last test puts values, a list and a dictionary together in a record
 * whose fields are written and read by name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Engine/Reflection/Fields.h"
#include "Quillfern/Helpers/Reactive/ReactiveBase.h"
#include "Quillfern/Helpers/Reactive/ReactiveConverter.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "ReactiveTestSupport.h"

// OtherValueTypesAreNotCreated never makes this (final) type, and clang-14 calls its member
// directly from the converter without instantiating it, which leaves the symbol undefined.
template void Quillfern::Helpers::Reactive::ReactiveValue<std::int64_t>::SetUntypedValue(
    const Quillfern::Helpers::Reactive::Boxed&);

namespace {

using namespace Quillfern::Helpers::Reactive;
using Json = nlohmann::json;

// A container of reactive members, used to show what the value converter must refuse.
class Worker : public ReactiveBase<Worker> {
 public:
  Worker() { WireMembers(); }
  ReactiveValue<int> Level{1};
  static constexpr auto Fields() { return std::tuple{Engine::Field("Level", &Worker::Level)}; }
};

// Checked at compile time: a ReactiveValue is accepted whatever it holds, while containers, lists,
// dictionaries and plain types are not.
static_assert(ReactiveConverter::CanConvert<ReactiveValue<int>>());
static_assert(ReactiveConverter::CanConvert<ReactiveValue<std::optional<std::string>>>());
static_assert(!ReactiveConverter::CanConvert<Worker>());
static_assert(!ReactiveConverter::CanConvert<ReactiveList<int>>());
static_assert(!ReactiveConverter::CanConvert<ReactiveDictionary<std::string, ReactiveValue<double>>>());
static_assert(!ReactiveConverter::CanConvert<int>());

// JSON has no NaN or infinities; their texts stand in for them and read back as the numbers.
TEST(ReactiveConverter, NaNAndInfinitiesRoundTripAsTexts) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), R"("NaN")"}, {inf, R"("Infinity")"}, {-inf, R"("-Infinity")"}};
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Json(ReactiveValue<double>(value)).dump(), text);
    // The cast to float keeps NaN and the infinities, so the same texts are expected.
    EXPECT_EQ(Json(ReactiveValue<float>(static_cast<float>(value))).dump(), text);
    ReactiveValue<double> read;
    Json::parse(text).get_to(read);
    // Compared as text because NaN is not equal to itself.
    EXPECT_EQ(read.ToString(), ReactiveValue<double>(value).ToString());
  }
}

TEST(ReactiveConverter, WritesTheBareValue) {
  EXPECT_EQ(Json(ReactiveValue<int>(5)).dump(), "5");
  EXPECT_EQ(Json(ReactiveValue<std::string>("abc")).dump(), "\"abc\"");
  EXPECT_EQ(Json(ReactiveValue<std::optional<std::string>>()).dump(), "null");
  EXPECT_EQ(Json(ReactiveValue<double>(120.0)).dump(), "120.0");
  // The float is written in its own shortest form; widened to double it would come out as
  // 1.10000002384...
  EXPECT_EQ(Json(ReactiveValue<float>(1.1f)).dump(), "1.1");
  EXPECT_EQ(Json(ReactiveValue<bool>(true)).dump(), "true");
  EXPECT_EQ(nlohmann::ordered_json(ReactiveValue<int>(-3)).dump(), "-3");
  EXPECT_EQ(Json(std::make_shared<ReactiveValue<int>>(8)).dump(), "8");
  // An empty pointer is written as null, the same text as a value holding an empty optional.
  EXPECT_EQ(Json(std::shared_ptr<ReactiveValue<int>>()).dump(), "null");
}

// Loading must not look like a change made in play, so the listeners added here have to stay
// unheard while the values change.
TEST(ReactiveConverter, ReadsIntoTheExistingValueSilently) {
  ReactiveValue<int> level(1);
  ReactiveValue<std::optional<std::string>> name(std::string("old"));
  ReactiveValue<float> speed;
  int events = 0;
  level.OnChanged().AddBaseListener([&] { ++events; });
  name.OnChanged().AddBaseListener([&] { ++events; });

  Json::parse("7").get_to(level);
  Json::parse("null").get_to(name);
  Json::parse("1.1").get_to(speed);

  EXPECT_EQ(level.Value(), 7);
  EXPECT_FALSE(name.Value().has_value());
  // The text 1.1 has to arrive as the float nearest to it, matching the literal exactly.
  EXPECT_EQ(speed.Value(), 1.1f);
  EXPECT_EQ(events, 0);
  // A text where a number is expected throws; it is not turned into 0.
  EXPECT_THROW(Json::parse("\"seven\"").get_to(level), Json::type_error);
}

TEST(ReactiveConverter, CreatesSavedValueTypesForEmptyMembers) {
  std::shared_ptr<ReactiveValue<int>> level;
  std::unique_ptr<ReactiveValue<std::string>> name;
  std::shared_ptr<ReactiveValue<bool>> existing = std::make_shared<ReactiveValue<bool>>(false);
  // The address is kept to show later that reading filled the object already there. Replacing it
  // would cut off listeners attached to the old one.
  const auto* kept = existing.get();

  // Both pointers are empty here, so reading has to make the object first; this works for shared
  // and unique ownership.
  Json::parse("4").get_to(level);
  Json::parse("\"Ann\"").get_to(name);
  Json::parse("true").get_to(existing);

  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Value(), 4);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Value(), "Ann");
  EXPECT_EQ(existing.get(), kept);
  EXPECT_TRUE(existing->Value());
}

// With no object to read into and a value type that is not created, the pointer stays null and the
// input is reported in the log. Nothing is thrown.
TEST(ReactiveConverter, OtherValueTypesAreNotCreated) {
  ReactiveTest::LogCapture log;
  std::shared_ptr<ReactiveValue<std::int64_t>> big;
  Json::parse("5").get_to(big);
  EXPECT_EQ(big, nullptr);
  // The text says long because std::int64_t is long on 64-bit Linux; where it is long long, this
  // expectation would not match.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{
                "Reading '5' as 'Quillfern::Helpers::Reactive::ReactiveValue<long>' into 'null' is not implemented"});
}

TEST(ReactiveConverter, ContainersAreNotWrittenAsValues) {
  ReactiveTest::LogCapture log;
  Worker worker;
  // Starts as a number, so the null below proves that WriteJson replaced it.
  Json written = 1;
  ReactiveConverter::WriteJson(written, worker);
  EXPECT_TRUE(written.is_null());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Data loss: " + TypeName<Worker>());

  std::shared_ptr<Worker> none;
  // The error count stays at 1 from the call above, which shows that an empty pointer logs
  // nothing.
  ReactiveConverter::WriteJson(written, none);  // absent: null, nothing lost
  EXPECT_EQ(log.Errors().size(), 1u);
}

// How a field-table codec meets these types: it writes each field with nlohmann and reads each
// into the member the object already holds.
struct EconomyRecord {
  ReactiveValue<int> Stars{0};
  ReactiveValue<std::optional<std::string>> Title;
  ReactiveList<int> History;
  ReactiveDictionary<std::string, ReactiveValue<double>> Resources;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("Stars", &EconomyRecord::Stars), Engine::Field("Title", &EconomyRecord::Title),
                      Engine::Field("History", &EconomyRecord::History),
                      Engine::Field("Resources", &EconomyRecord::Resources)};
  }
};

TEST(ReactiveConverter, FieldTableRecordsRoundTrip) {
  EconomyRecord saved;
  saved.Stars = 3;
  saved.History.AddRange(std::vector<int>{1, 2});
  saved.Resources.Add("coin", std::make_shared<ReactiveValue<double>>(120.0));

  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // The ordered JSON type keeps insertion order, so the text follows the order of Fields(). The
  // default type would sort the keys and put History first.
  Engine::ForEachField(saved, [&](std::string_view name, const auto& member) { json[std::string(name)] = member; });
  EXPECT_EQ(json.dump(), R"({"Stars":3,"Title":null,"History":[1,2],"Resources":{"coin":120.0}})");

  EconomyRecord loaded;
  // at() throws if a field is missing, so a key lost in writing fails the test here.
  Engine::ForEachField(loaded, [&](std::string_view name, auto& member) { json.at(std::string(name)).get_to(member); });
  EXPECT_EQ(loaded.Stars.Value(), 3);
  EXPECT_FALSE(loaded.Title.Value().has_value());
  EXPECT_EQ(loaded.History.Value(), (std::vector<int>{1, 2}));
  // Resources starts empty in the new record, so reading has to create the entry. The assertion
  // stops the test before the next line would use a null pointer.
  ASSERT_NE(loaded.Resources["coin"], nullptr);
  EXPECT_EQ(loaded.Resources["coin"]->Value(), 120.0);
}

}  // namespace
