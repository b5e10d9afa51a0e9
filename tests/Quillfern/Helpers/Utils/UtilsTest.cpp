/*
 * Pins the values of shared constants, the spelling of type names and the timing of reusable
 * waits. The first two tests compare results directly, while the last steps an application by hand
 * so that the frame on which a routine resumes is known.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Routines/RoutineRunner.h"
#include "Quillfern/Helpers/Singletons/RoutineBehaviour.h"
#include "Quillfern/Helpers/Utils/Const.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"
#include "Quillfern/Helpers/Utils/WaitFor.h"

namespace HelpersTests::Utils {

using Quillfern::Helpers::Utils::Const;
using Quillfern::Helpers::Utils::ShortTypeName;
using Quillfern::Helpers::Utils::TypeAssetPath;
using Quillfern::Helpers::Utils::WaitFor;

template <class T>
struct Pool {
  struct Slot {};
};

TEST(Const, ValuesAreTheNearestFloats) {
  // Above 2^24 = 16777216 a float no longer holds each integer: 16777217 rounds back to 16777216.
  EXPECT_EQ(Const::MaxFloatInteger, std::ldexp(1.0f, 24));
  EXPECT_EQ(Const::Tiny, std::ldexp(1.0f, -12));
  EXPECT_EQ(Const::Huge, 4096.0f);
  EXPECT_EQ(Const::PiHalf, static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(Const::PiDouble, static_cast<float>(std::numbers::pi * 2));
  EXPECT_EQ(Const::Sqrt2, static_cast<float>(std::numbers::sqrt2));
  EXPECT_EQ(Const::Golden, static_cast<float>(std::numbers::phi));
  EXPECT_EQ(Const::GoldenInv, static_cast<float>(std::numbers::phi - 1));
  // Written as the six-digit decimal, one float step from the nearest to 2 - phi.
  EXPECT_FLOAT_EQ(Const::GoldenInvSq, static_cast<float>(2 - std::numbers::phi));
  EXPECT_EQ(Const::UnitRect, Engine::Rect(0, 0, 1, 1));
}

TEST(TypeNames, ShortNamesDropNamespacesButKeepTemplateArguments) {
  EXPECT_EQ(ShortTypeName<Quillfern::Helpers::Singletons::RoutineBehaviour>(), "RoutineBehaviour");
  // The enclosing Pool goes together with its arguments, whereas an argument of the named type
  // itself, as in the next check, keeps its namespace.
  EXPECT_EQ(ShortTypeName<Pool<std::string>::Slot>(), "Slot");
  EXPECT_EQ(ShortTypeName<Pool<Engine::Rect>>(), "Pool<Engine::Rect>");
  EXPECT_EQ(ShortTypeName<int>(), "int");
  EXPECT_EQ(TypeAssetPath<Quillfern::Helpers::Singletons::RoutineBehaviour>(),
            "Quillfern/Helpers/Singletons/RoutineBehaviour");
}

// The coroutine keeps both parameters as references, so the journal and the clock must outlive the
// routine.
Engine::Routine Waits(std::vector<std::string>& journal, const Engine::Time& time) {
  co_await WaitFor::Second;
  journal.push_back("second at " + std::to_string(time.FrameCount()));
  // Awaiting the same shared object again waits a whole new second, not the rest of the first.
  co_await WaitFor::Second;
  journal.push_back("second at " + std::to_string(time.FrameCount()));
  co_await WaitFor::FixedUpdate;
  journal.push_back(time.InFixedStep() ? "fixed" : "not fixed");
  co_await WaitFor::EndOfFrame;
  journal.push_back("end of frame");
}

TEST(WaitFor, SharedWaitsCanBeAwaitedAgainAndAgain) {
  Engine::Application app{Engine::ApplicationSettings{}};
  std::vector<std::string> journal;
  app.Routines().Start(nullptr, Waits(journal, app.GetTime()));
  // At 0.05 seconds a step, one second is 20 steps, hence frames 20 and 40; the last 5 steps leave
  // room for the fixed step and the end of the frame.
  for (int i = 0; i < 45; ++i) app.Step(0.05f);
  EXPECT_EQ(journal, (std::vector<std::string>{"second at 20", "second at 40", "fixed", "end of frame"}));
}

}  // namespace HelpersTests::Utils
