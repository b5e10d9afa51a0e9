/*
 * Checks the field-table JSON codec from end to end: structs list their members in Fields(),
 * ToJson walks that table to write, and FromJson fills an existing object and returns the problems
 * it met. The sample types cover scalars, enums, vectors, nested structs and a leaf type added
 * through a JsonCodec specialisation. The tests compare exact text, round trips, partial input and
 * the wording of problems, so renaming a sample type or reordering a table changes expected
 * strings too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Serialization/FieldJson.h"

namespace Sample {

// The gap between 0 and 3 keeps value and table position apart: Battle is second in the table but
// has the number 3, and the JSON number 3 must read as Battle.
enum class Tag { Common = 0, Battle = 3, Merge = 4 };
// The Tag parameter is unnamed because only its type matters, for picking this overload. Entries
// give the text written for a value, so Tag::Battle becomes "Battle".
constexpr auto EnumEntries(Tag) {
  return std::array{Engine::EnumEntry{"Common", Tag::Common}, Engine::EnumEntry{"Battle", Tag::Battle},
                    Engine::EnumEntry{"Merge", Tag::Merge}};
}
// Has no EnumEntries, so it is written as a number: One becomes 1, and the text "One" is refused.
// The int8_t base makes 300 out of range.
enum class Plain : std::int8_t { Zero, One };

struct Cost {
  std::string id;
  int value = 0;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &Cost::id), Engine::Field("value", &Cost::value)};
  }
};

// One member for each kind of leaf under test. The order in Fields() sets the key order in the
// text expected by WritesEveryLeafInTableOrder, so a new member needs an entry there and in that
// string.
struct Everything {
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Tag tag = Tag::Common;
  Plain plain = Plain::Zero;
  glm::vec2 size{0};
  glm::vec3 offset{0};
  glm::ivec2 cell{0};
  // The constructor takes w first, so this is the identity rotation. JSON puts w last, giving
  // [0.0,0.0,0.0,1.0].
  glm::quat turn{1, 0, 0, 0};
  Engine::Color tint;
  std::vector<int> steps;
  // std::vector<bool> hands out proxy objects instead of bool references, so element code that
  // works for steps need not work here.
  std::vector<bool> switches;
  std::vector<Cost> costs;
  Cost main;

  static constexpr auto Fields() {
    using Engine::Field;
    return std::tuple{Field("flag", &Everything::flag),     Field("count", &Everything::count),
                      Field("small", &Everything::small),   Field("big", &Everything::big),
                      Field("speed", &Everything::speed),   Field("precise", &Everything::precise),
                      Field("label", &Everything::label),   Field("tag", &Everything::tag),
                      Field("plain", &Everything::plain),   Field("size", &Everything::size),
                      Field("offset", &Everything::offset), Field("cell", &Everything::cell),
                      Field("turn", &Everything::turn),     Field("tint", &Everything::tint),
                      Field("steps", &Everything::steps),   Field("switches", &Everything::switches),
                      Field("costs", &Everything::costs),   Field("main", &Everything::main)};
  }
};

// Stand-in for a leaf type written elsewhere (a reactive value): the codec learns it from a
// JsonCodec specialisation, without the type or the codec knowing each other.
template <class T>
struct Boxed {
  T value{};
  // Counts calls to the specialisation's Read. It is left out of Fields(), so it never reaches the
  // JSON, and a test can tell from it which route the codec took.
  int reads = 0;
  // Having a field table of its own must not get in the specialisation's way.
  static constexpr auto Fields() { return std::tuple{Engine::Field("value", &Boxed::value)}; }
};

struct WithBoxes {
  Boxed<int> level;
  std::vector<Boxed<std::string>> names;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("level", &WithBoxes::level), Engine::Field("names", &WithBoxes::names)};
  }
};

}  // namespace Sample

// Must be declared before anything instantiates the codec for a Boxed type, hence its place ahead
// of the tests. Both directions hand over to JsonCodec<T> with the same context, so a problem
// inside the box is reported at the box's own location, such as "level".
template <class T>
struct Engine::JsonCodec<Sample::Boxed<T>> {
  // Saved as its bare value.
  static void Read(const Json& json, Sample::Boxed<T>& box, JsonReadContext& context) {
    // Counted before the inner read, so a read that ends in a problem counts as well.
    ++box.reads;
    JsonCodec<T>::Read(json, box.value, context);
  }
  static Json Write(const Sample::Boxed<T>& box, JsonWriteContext& context) {
    return JsonCodec<T>::Write(box.value, context);
  }
};

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace FieldJsonTests {

using Engine::Json;

// Flattens each problem to "location: message", in the order reported, so that one vector
// comparison checks number, place and wording together.
std::vector<std::string> Messages(const std::vector<Engine::JsonProblem>& problems) {
  std::vector<std::string> out;
  for (const auto& problem : problems) out.push_back(problem.Location + ": " + problem.Message);
  return out;
}

// Compares dumped text because key order and number spelling matter here. 1LL << 40 is
// 1099511627776, too big for 32 bits; 200 would be negative in a signed byte; and 0.1f must come
// out as 0.1, not with the extra digits it gains when widened to double.
TEST(FieldJson, WritesEveryLeafInTableOrder) {
  Sample::Everything value;
  value.flag = true;
  value.count = -3;
  value.small = 200;
  value.big = 1LL << 40;
  value.speed = 0.1f;
  value.precise = 0.1;
  value.label = "hut";
  value.tag = Sample::Tag::Battle;
  value.plain = Sample::Plain::One;
  value.size = {1, 2};
  value.offset = {0.5f, -1, 2};
  value.cell = {3, 4};
  value.tint = {1, 0.5f, 0, 1};
  value.steps = {1, 2};
  value.switches = {true, false};
  value.costs = {{"coin", 5}};
  value.main = {"wood", 2};
  EXPECT_EQ(Engine::ToJson(value).dump(),
            R"({"flag":true,"count":-3,"small":200,"big":1099511627776,"speed":0.1,"precise":0.1,"label":"hut",)"
            R"("tag":"Battle","plain":1,"size":[1.0,2.0],"offset":[0.5,-1.0,2.0],"cell":[3,4],)"
            R"("turn":[0.0,0.0,0.0,1.0],"tint":[1.0,0.5,0.0,1.0],"steps":[1,2],"switches":[true,false],)"
            R"("costs":[{"id":"coin","value":5}],"main":{"id":"wood","value":2}})");
}

TEST(FieldJson, ReadsBackWhatItWrote) {
  Sample::Everything original;
  original.count = 42;
  original.speed = 1.25f;
  original.label = "tower";
  original.tag = Sample::Tag::Merge;
  original.turn = Engine::EulerToQuat({0, 90, 0});
  original.tint = Engine::Color(0.2f, 0.4f, 0.6f, 0.8f);
  original.costs = {{"gem", 1}, {"coin", 7}};
  original.switches = {false, true, true};
  Sample::Everything copy;
  EXPECT_TRUE(Engine::FromJson(Engine::ToJson(original), copy).empty());
  // Everything has no operator==, so the two objects are compared through their JSON.
  EXPECT_EQ(Engine::ToJson(copy), Engine::ToJson(original));
}

TEST(FieldJson, FillsOnlyTheKeysPresent) {
  Sample::Everything value;
  value.count = 9;
  value.label = "kept";
  // Covers the alternative input forms: an enum by number, a rotation as three Euler degrees and a
  // colour as hex text. "#FF800040" splits into FF, 80, 00 and 40, that is 255, 128, 0 and 64,
  // each divided by 255.
  EXPECT_TRUE(Engine::FromJson(Json::parse(R"({"speed": 2, "tag": 3, "turn": [0, 90, 0], "tint": "#FF800040"})"), value)
                  .empty());
  EXPECT_EQ(value.count, 9);
  EXPECT_EQ(value.label, "kept");
  EXPECT_FLOAT_EQ(value.speed, 2.0f);
  EXPECT_EQ(value.tag, Sample::Tag::Battle);
  // The dot product of two unit quaternions is 1 when they are equal. A negated quaternion is the
  // same rotation but would give -1 and fail here.
  EXPECT_NEAR(glm::dot(value.turn, Engine::EulerToQuat({0, 90, 0})), 1.0f, 1e-6f);
  EXPECT_EQ(value.tint, Engine::Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
}

TEST(FieldJson, ReportsBadValuesWithTheirLocationAndKeepsTheOldValue) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // Each input holds exactly one mistake, and the full message is compared. Locations build up
  // along the path: an unknown key in the first element of costs gives "costs[0].valu". Range
  // cases depend on the member's type: 3000000000 exceeds the int limit of 2147483647, and 1e300
  // is a valid double but too large for the float speed.
  const Case cases[] = {
      {R"({"flag": 1})", "flag: expected true or false"},
      {R"({"count": "3"})", "count: expected an integer"},
      {R"({"count": 1.5})", "count: expected an integer, not 1.5"},
      {R"({"count": 3000000000})", "count: integer 3000000000 is out of range"},
      {R"({"small": -1})", "small: integer -1 is out of range"},
      {R"({"big": 1e300})", "big: integer 1e+300 is out of range"},
      {R"({"speed": 1e300})", "speed: number 1e+300 is out of range"},
      {R"({"label": 4})", "label: expected a string"},
      {R"({"tag": "Boss"})", "tag: unknown value \"Boss\" of Sample::Tag"},
      {R"({"plain": "One"})", "plain: expected the number of a Sample::Plain"},
      {R"({"plain": 300})", "plain: integer 300 is out of range"},
      {R"({"offset": [1, 2]})", "offset: expected an array of 3 numbers"},
      {R"({"offset": [1, "x", 3]})", "offset[1]: expected a number"},
      {R"({"turn": [0, 0, 0, 0]})", "turn: a rotation quaternion cannot have zero length"},
      {R"({"turn": [1, 2]})", "turn: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
      {R"({"tint": "#12345"})", "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"#12345\""},
      {R"({"tint": "#GG0000"})", "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"#GG0000\""},
      {R"({"steps": {"a": 1}})", "steps: expected an array"},
      {R"({"costs": [{"id": "coin", "valu": 1}]})", "costs[0].valu: unknown field \"valu\" of Sample::Cost"},
      {R"({"main": [1]})", "main: expected an object"},
      {R"({"spede": 1})", "spede: unknown field \"spede\" of Sample::Everything"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Sample::Everything value;
    const Json before = Engine::ToJson(value);
    const auto problems = Messages(Engine::FromJson(Json::parse(c.json), value));
    EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    // Inputs that mention costs skip the unchanged check, so this test promises nothing about an
    // array's old contents when one of its elements has a problem.
    if (std::string(c.json).find("costs") == std::string::npos) {
      EXPECT_EQ(Engine::ToJson(value), before);
    }
  }
}

TEST(FieldJson, LeafTypesCanBeAddedFromOutside) {
  Sample::WithBoxes value;
  EXPECT_TRUE(Engine::FromJson(Json::parse(R"({"level": 4, "names": ["a", "b"]})"), value).empty());
  EXPECT_EQ(value.level.value, 4);
  // One read proves that the specialisation ran once and that the field table inside Boxed was not
  // used instead.
  EXPECT_EQ(value.level.reads, 1);
  ASSERT_EQ(value.names.size(), 2u);
  EXPECT_EQ(value.names[1].value, "b");
  EXPECT_EQ(Engine::ToJson(value).dump(), R"({"level":4,"names":["a","b"]})");
  EXPECT_EQ(Messages(Engine::FromJson(Json::parse(R"({"level": "x"})"), value)),
            std::vector<std::string>{"level: expected an integer"});
}

// A text reference needs something to look it up, and plain FromJson is given nothing for that, so
// it reports a problem. Null needs no lookup and is accepted, and an unset reference is written as
// null.
TEST(FieldJson, ReferencesWithoutAResolverAreReportedAndWrittenAsNull) {
  struct Holder {
    Engine::Ref<Engine::GameObject> target;
    static constexpr auto Fields() { return std::tuple{Engine::Field("target", &Holder::target)}; }
  };
  Holder holder;
  EXPECT_EQ(Messages(Engine::FromJson(Json::parse(R"({"target": "A/B"})"), holder)),
            std::vector<std::string>{"target: references cannot be read here"});
  EXPECT_TRUE(Engine::FromJson(Json::parse(R"({"target": null})"), holder).empty());
  EXPECT_EQ(Engine::ToJson(holder).dump(), R"({"target":null})");
}

}  // namespace
