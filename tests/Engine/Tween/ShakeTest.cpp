/*
 * Checks how shakes and punches move a value over time. The test class hands the manager a getter
 * and a setter bound to one position resting at (10, 5, 0), steps frames by hand and reads the
 * position back. Straight shakes and the punch are compared with turning points worked out by
 * hand, while random shakes are checked by their bounds and by repeating from the same seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Tween/TweenFixture.h"
#include "Engine/Tween/TweenManager.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ShakeTests {

using TweenTesting::TweenFixture;

class ShakeTest : public TweenFixture {
 protected:
  glm::vec3 position{10, 5, 0};
  Engine::TweenGetter<glm::vec3> Get() {
    return [this] { return position; };
  }
  Engine::TweenSetter<glm::vec3> Set() {
    return [this](glm::vec3 v) { position = v; };
  }
};

TEST_F(ShakeTest, AStraightShakeTurnsBackAndForthShrinkingAndEndsAtRest) {
  // Four turns a second for one second: turning points at 0.2, 0.4, 0.6 and 0.8 s, each
  // straight back from the last, fading by a quarter of the strength per turn.
  tweens.Shake(Get(), Set(), 1, {.Strength = {2, 0, 0}, .Vibrato = 4, .Randomness = 0, .FadeOut = true});
  // The second splits into five equal legs with linear motion between turning points. Those points
  // are 10 + 2, 10 - 1.5, 10 + 1 and 10 - 0.5; the entries between them are midpoints, such as (12
  // + 8.5) / 2 = 10.25 at 0.3 s.
  const float expectedX[] = {11, 12, 10.25f, 8.5f, 9.75f, 11, 10.25f, 9.5f, 9.75f, 10};
  for (int i = 0; i < 10; ++i) {
    Frame(0.1f);
    EXPECT_NEAR(position.x, expectedX[i], 1e-4f) << "at " << 0.1f * (i + 1);
    EXPECT_EQ(position.y, 5) << "a shake along x leaves y alone";
    EXPECT_EQ(position.z, 0);
  }
  EXPECT_EQ(position, glm::vec3(10, 5, 0)) << "back exactly at rest";
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(ShakeTest, WithoutFadeEveryTurnHasFullStrength) {
  tweens.Shake(Get(), Set(), 1, {.Strength = {2, 0, 0}, .Vibrato = 4, .Randomness = 0, .FadeOut = false});
  const float expectedX[] = {12, 8, 12, 8};  // at 0.2, 0.4, 0.6, 0.8
  for (float x : expectedX) {
    Frame(0.2f);
    EXPECT_NEAR(position.x, x, 1e-4f);
  }
}

TEST_F(ShakeTest, RandomShakesStayWithinTheirStrengthAndRepeatFromTheSeed) {
  // Each run builds its own application, so nothing drawn by an earlier run can shift the random
  // sequence of the next.
  auto run = [](std::uint64_t seed) {
    Engine::ApplicationSettings settings;
    settings.Seed = seed;
    Engine::Application seeded(settings);
    glm::vec3 p(0);
    seeded.Tweens().Shake([&] { return p; }, [&](glm::vec3 v) { p = v; }, 1,
                       {.Strength = {1, 2, 0.5f}, .Vibrato = 20, .Randomness = 90});
    std::vector<glm::vec3> path;
    // 50 updates of 0.02 s cover the whole second, so the last recorded point is the rest
    // position.
    for (int i = 0; i < 50; ++i) {
      seeded.Tweens().Update(0.02f, 0.02f);
      path.push_back(p);
    }
    return path;
  };
  const auto first = run(7);
  EXPECT_EQ(first, run(7));
  EXPECT_NE(first, run(8));
  bool movedOffLine = false;
  for (const glm::vec3& p : first) {
    EXPECT_LE(std::abs(p.x), 1 + 1e-5f);
    EXPECT_LE(std::abs(p.y), 2 + 1e-5f);
    EXPECT_LE(std::abs(p.z), 0.5f + 1e-5f);
    if (std::abs(p.y) > 0.1f && std::abs(p.x) > 0.1f) movedOffLine = true;
  }
  EXPECT_TRUE(movedOffLine) << "randomness spreads the turns over the axes";
  EXPECT_EQ(first.back(), glm::vec3(0));
}

TEST_F(ShakeTest, PunchSpringsBackPastRestWithItsElasticity) {
  tweens.Punch(Get(), Set(), {0, 1, 0}, 1, {.Vibrato = 4, .Elasticity = 0.5f});
  // The fade gives 1, 0.75, 0.5 and 0.25 as in a shake, and the elasticity halves each point after
  // the first: 5 - 0.75 * 0.5 = 4.625, then 5 + 0.5 * 0.5 = 5.25.
  const float expectedY[] = {6, 4.625f, 5.25f, 4.875f, 5};  // at 0.2, 0.4, 0.6, 0.8, 1.0
  for (float y : expectedY) {
    Frame(0.2f);
    EXPECT_NEAR(position.y, y, 1e-4f);
    EXPECT_EQ(position.x, 10);
  }
  EXPECT_EQ(position, glm::vec3(10, 5, 0));
}

TEST_F(ShakeTest, TheShakeStartsFromWhereTheValueIsWhenItStarts) {
  tweens.Shake(Get(), Set(), 1, {.Strength = {2, 0, 0}, .Vibrato = 4, .Randomness = 0}).SetDelay(0.5f);
  Frame(0.25f);
  position = {0, 0, 0};
  // The delay runs out in this frame, so the rest position is read now, as 0 and not 10.
  Frame(0.25f);
  Frame(0.2f);
  EXPECT_NEAR(position.x, 2, 1e-4f);
  Frame(1);
  EXPECT_EQ(position, glm::vec3(0));
}

}  // namespace
