/*
 * Runs JSON through a one-field struct to pin how an easing curve is read and written: three
 * spellings of a name are accepted on input, one spelling is written. Bad input must yield one
 * located problem, not a changed value.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Ease.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EaseJsonTests {

struct Eased {
  Engine::Ease ease = Engine::Ease::Linear;
  static constexpr auto Fields() { return std::tuple{Engine::Field("ease", &Eased::ease)}; }
};

TEST(EaseJson, EasesAreAuthoredByNameInAnySpelling) {
  for (const char* name : {"OutExpo", "out-expo", "OUT_EXPO"}) {
    Eased value;
    EXPECT_TRUE(Engine::FromJson(Engine::Json{{"ease", name}}, value).empty()) << name;
    EXPECT_EQ(value.ease, Engine::Ease::OutExpo) << name;
  }
  EXPECT_EQ(Engine::ToJson(Eased{Engine::Ease::InOutQuart}), (Engine::Json{{"ease", "InOutQuart"}}));
}

TEST(EaseJson, UnknownEasesAreReportedAndLeaveTheValue) {
  for (const Engine::Json& bad : {Engine::Json("wobbly"), Engine::Json(3)}) {
    // Starts from OutBounce, not the default Linear, so a failed read that reset the field would
    // show.
    Eased value{Engine::Ease::OutBounce};
    const auto problems = Engine::FromJson(Engine::Json{{"ease", bad}}, value);
    ASSERT_EQ(problems.size(), 1u) << bad.dump();
    EXPECT_EQ(problems[0].Location, "ease");
    EXPECT_EQ(value.ease, Engine::Ease::OutBounce);
  }
}

}  // namespace
