/*
 * Checks the tween helpers for transforms and colours against values worked out by hand. The
 * helpers reach a transform only through a TransformTweenAccess specialization, so a small fake
 * with its own specialization stands in for the scene's Transform, and its tweens run on the
 * fixture's manager because both use the same application. The last test repeats the essentials
 * with real game objects, where the application's own steps drive the tweens.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Object.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Tween/ColorTweens.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenFixture.h"

namespace {

using Engine::Ease;
using TweenTesting::TweenFixture;

// Shaped like the scene transform: an engine object with local and world values.
class FakeTransform final : public Engine::Object {
 public:
  explicit FakeTransform(Engine::Application& app) : Object(app, "Fake") {}
  std::string_view TypeName() const override { return "FakeTransform"; }
  glm::vec3 parentOffset{100, 0, 0};  // world = local + parentOffset
  glm::vec3 localPosition{0};
  glm::vec3 localScale{1};
  glm::quat localRotation{1, 0, 0, 0};
  // Raised by every setter of the access specialization below, so a test can tell that a tween
  // really wrote.
  int writes = 0;
};

}  // namespace

// Connects the tween helpers to FakeTransform: where its manager is, which object id owns the
// tweens, and how each property is read and written. World position adds the parent offset on
// reading and takes it off on writing, so the two must stay exact inverses. The parent has no
// rotation here, so world and local rotation share one field.
template <>
struct Engine::TransformTweenAccess<FakeTransform> {
  static TweenManager& Tweens(FakeTransform& t) { return t.GetApplication().Tweens(); }
  static ObjectId Owner(const FakeTransform& t) { return t.GetId(); }
  static glm::vec3 Position(const FakeTransform& t) { return t.localPosition + t.parentOffset; }
  static void SetPosition(FakeTransform& t, glm::vec3 v) { t.localPosition = v - t.parentOffset, ++t.writes; }
  static glm::vec3 LocalPosition(const FakeTransform& t) { return t.localPosition; }
  static void SetLocalPosition(FakeTransform& t, glm::vec3 v) { t.localPosition = v, ++t.writes; }
  static glm::vec3 LocalScale(const FakeTransform& t) { return t.localScale; }
  static void SetLocalScale(FakeTransform& t, glm::vec3 v) { t.localScale = v, ++t.writes; }
  static glm::quat Rotation(const FakeTransform& t) { return t.localRotation; }
  static void SetRotation(FakeTransform& t, glm::quat q) { t.localRotation = q, ++t.writes; }
  static glm::quat LocalRotation(const FakeTransform& t) { return t.localRotation; }
  static void SetLocalRotation(FakeTransform& t, glm::quat q) { t.localRotation = q, ++t.writes; }
};

namespace {

class TransformTweensTest : public TweenFixture {
 protected:
  // Held by pointer so a test can destroy the transform midway. It must be declared before the
  // reference below, which is bound to it and dangles once the pointer is reset.
  std::unique_ptr<FakeTransform> owned = std::make_unique<FakeTransform>(app);
  FakeTransform& transform = *owned;
};

TEST_F(TransformTweensTest, MoveScaleAndRotateReachTheirEnds) {
  Engine::TweenMove(transform, glm::vec3(110, 2, 0), 1).SetEase(Ease::Linear);
  Engine::TweenScale(transform, 2.0f, 1).SetEase(Ease::Linear);
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  Engine::TweenLocalRotate(transform, turned, 1).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_EQ(transform.localPosition, glm::vec3(5, 1, 0)) << "world 100 -> 110 is local 0 -> 10";
  EXPECT_EQ(transform.localScale, glm::vec3(1.5f));
  // Compared as an angle with a tolerance, since an interpolated rotation carries rounding error;
  // the end of the tween is compared exactly further down.
  EXPECT_NEAR(glm::degrees(glm::angle(transform.localRotation)), 45.0f, 1e-3f);
  Frame(0.5f);
  EXPECT_EQ(transform.localPosition, glm::vec3(10, 2, 0));
  EXPECT_EQ(transform.localScale, glm::vec3(2));
  EXPECT_EQ(transform.localRotation, turned);
}

TEST_F(TransformTweensTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
  transform.localScale = {0.8f, 1, 0.8f};
  // The X and Z tweens share one scale vector, so each has to write its own component and keep
  // what the other wrote. Halfway, x is 0.8 + 0.2 = 1.0 and z is 0.8 - 0.2 = 0.6.
  Engine::TweenScaleX(transform, 1.2f, 1).SetEase(Ease::Linear);
  Engine::TweenScaleZ(transform, 0.4f, 1).SetEase(Ease::Linear);
  Engine::TweenLocalMoveY(transform, 70, 1).SetEase(Ease::OutCubic);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(transform.localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(transform.localScale.y, 1.0f);
  EXPECT_FLOAT_EQ(transform.localScale.z, 0.6f);
  // OutCubic at 0.5 is 1 - 0.5^3 = 0.875.
  EXPECT_FLOAT_EQ(transform.localPosition.y, 70 * 0.875f);
  EXPECT_EQ(transform.localPosition.x, 0);
}

TEST_F(TransformTweensTest, TweensAreTargetedAtAndLinkedToTheTransform) {
  Engine::TweenMove(transform, glm::vec3(0), 1);
  Engine::TweenScale(transform, 3.0f, 1);
  EXPECT_TRUE(tweens.IsTweening(&transform));
  // The helpers set the transform as the target without being asked, so one call finds both
  // tweens. Passing true completes them first, which is why the scale lands on 3 before any frame
  // has run.
  EXPECT_EQ(tweens.Kill(&transform, true), 2);
  EXPECT_EQ(transform.localScale, glm::vec3(3));

  Engine::TweenScale(transform, 5.0f, 1);
  Frame(0.25f);
  // Copied while the transform still exists; the reference must not be read after the reset.
  const int writes = transform.writes;
  owned.reset();
  Frame(0.25f);  // must not write into the destroyed transform (ASan would see it)
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_GT(writes, 0);
}

TEST_F(TransformTweensTest, PunchAndShakeReturnToRest) {
  transform.localScale = glm::vec3(1);
  Engine::TweenPunchScale(transform, glm::vec3(0.2f), 0.5f, {.Vibrato = 10, .Elasticity = 1});
  // 0.5 s at 10 a second: 5 turning points, 6 equal legs; the first point is the punch.
  Frame(0.5f / 6);
  EXPECT_NEAR(transform.localScale.x, 1.2f, 1e-4f);
  Frame(0.5f / 6);
  EXPECT_NEAR(transform.localScale.x, 1 - 0.2f * 0.8f, 1e-4f) << "back past rest, a fifth weaker";
  // Runs out the remaining four legs, about 0.33 s, so the scale is back at rest before the shake
  // begins.
  Frame(0.5f);
  // The disabled-button shake: a quarter of the smaller side along x, 15 a second, no
  // randomness.
  transform.localPosition = glm::vec3(3, 4, 0);
  Engine::TweenShakeLocalPosition(transform, 0.32360682f, {.Strength = {10, 0, 0}, .Vibrato = 15, .Randomness = 0});
  bool movedX = false;
  // 30 frames of 1/60 s make 0.5 s, longer than the 0.32 s shake, so the loop also covers its end
  // and the settled frames after it.
  for (int i = 0; i < 30; ++i) {
    Frame(1.0f / 60);
    if (transform.localPosition.x != 3) movedX = true;
    EXPECT_EQ(transform.localPosition.y, 4);
  }
  EXPECT_TRUE(movedX);
  EXPECT_EQ(transform.localPosition, glm::vec3(3, 4, 0));
  EXPECT_EQ(transform.localScale, glm::vec3(1));
}

TEST(ColorTweens, ColourAndFadeTweens) {
  Engine::Application app{{}};
  Engine::Color colour(1, 0, 0, 1);
  auto get = [&] { return colour; };
  auto set = [&](Engine::Color c) { colour = c; };
  Engine::TweenColor(app.Tweens(), get, set, Engine::Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
  // Both tweens write the same colour in every update. Red and blue therefore come from the colour
  // tween, and alpha comes from this one: halfway from 1 to 0 is 0.5.
  Engine::TweenFade(app.Tweens(), get, set, 0, 1).SetEase(Ease::Linear);
  app.Tweens().Update(0.5f, 0.5f);
  EXPECT_EQ(colour, Engine::Color(0.5f, 0, 0.5f, 0.5f));
  app.Tweens().Update(0.5f, 0.5f);
  EXPECT_EQ(colour, Engine::Color(0, 0, 1, 0)) << "the fade keeps the colour tween's channels";

  float groupAlpha = 0;
  // This overload fades a bare float, for alpha values that are not part of a colour.
  Engine::TweenFade(app.Tweens(), [&] { return groupAlpha; }, [&](float a) { groupAlpha = a; }, 1, 0.25f);
  app.Tweens().Update(0.25f, 0.25f);
  EXPECT_EQ(groupAlpha, 1);
}

}  // namespace

namespace {

// The scene's own Transform, driven by the application's frames rather than a test clock.
TEST(SceneTransformTweens, RunInTheFrameLoopAndDieWithTheirObject) {
  Engine::Application app({});
  auto& mover = app.Scenes().CreateGameObject("Mover");
  auto& other = app.Scenes().CreateGameObject("Other");
  Engine::TweenMove(mover.GetTransform(), glm::vec3(6, 0, 0), 1.0f).SetEase(Engine::Ease::Linear);
  Engine::TweenScale(other.GetTransform(), glm::vec3(2), 1.0f);
  // Half a second of frames brings the mover to 3 of 6. Rounding in the summed steps is why this
  // midpoint is only compared nearly.
  for (int i = 0; i < 30; ++i) app.Step(1.0f / 60);
  EXPECT_NEAR(mover.GetTransform().Position().x, 3.0f, 1e-4f);
  // Destroyed with half its scale tween still to run, so the final count of 0 needs that tween to
  // be dropped along with its object.
  Engine::Object::Destroy(&other);
  for (int i = 0; i < 30; ++i) app.Step(1.0f / 60);
  EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(6, 0, 0));  // exactly the end value
  EXPECT_EQ(app.Tweens().ActiveCount(), 0);
}

}  // namespace
