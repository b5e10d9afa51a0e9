/*
 * Plays a scale animation on a panel by stepping frames and checks the scale it leaves on the
 * transform. Panels are made inactive, so a test can set the fields first and then switch the
 * panel on, which is when the saved scale and the automatic play take effect. Thirty steps cover
 * the 0.5 second duration.
 */
#include <gtest/gtest.h>

#include "Core/UI/ScaleTween.h"
#include "Core/UI/ToolkitFixture.h"
#include "Engine/Tween/Ease.h"

namespace {

using Core::UI::ScaleTween;

class ScaleTweenTest : public ToolkitTesting::ToolkitFixture {
 protected:
  // An inactive panel with a scale-in; fields are set before it is switched on.
  ScaleTween& MakePanel(glm::vec3 authoredScale = glm::vec3(1.0f)) {
    Engine::GameObject& object = canvas.GetGameObject().CreateChild("Panel", false);
    Engine::UI::RectTransform::Of(object);
    object.GetTransform().SetLocalScale(authoredScale);
    return object.AddComponent<ScaleTween>();
  }
};

TEST_F(ScaleTweenTest, PlayingGrowsFromTheStartToExactlyTheEndAndReportsOnce) {
  ScaleTween& tween = MakePanel();
  tween.SetStartScale(glm::vec3(0.5f));
  tween.SetEndScale({2, 2, 1});
  tween.SetDuration(0.5f);
  tween.SetEase(Engine::Ease::Linear);
  tween.GetGameObject().SetActive(true);
  int finished = 0;
  tween.PlayScale([&] { ++finished; });
  Engine::Transform& target = tween.GetTransform();
  EXPECT_EQ(target.LocalScale(), glm::vec3(0.5f)) << "it jumps to the start at once";
  // Fifteen steps are half the duration. With linear easing x is 0.5 + 0.5 × (2 - 0.5) = 1.25 and
  // z is 0.5 + 0.5 × (1 - 0.5) = 0.75.
  Step(15);
  EXPECT_NEAR(target.LocalScale().x, 1.25f, 1e-4f);
  EXPECT_NEAR(target.LocalScale().z, 0.75f, 1e-4f);
  Step(15);
  // Compared exactly, unlike the midpoint: the tween must finish on the end scale itself, without
  // rounding left over.
  EXPECT_EQ(target.LocalScale(), glm::vec3(2, 2, 1));
  EXPECT_EQ(finished, 1);
  // Stepping on past the end would expose a callback that fires again.
  Step(10);
  EXPECT_EQ(finished, 1);
}

TEST_F(ScaleTweenTest, TheAuthoredScaleCanBeTheEndAndEnablingCanPlayIt) {
  ScaleTween& tween = MakePanel({0.8f, 0.8f, 1});
  // With these fields the panel's own scale becomes the end scale, and switching the panel on
  // starts the play.
  Engine::Json fields = {{"isStartScaleSaving", true}, {"playOnEnable", true}, {"ease", "in-out-quad"}};
  ASSERT_TRUE(Engine::FromJson(fields, tween).empty());
  tween.GetGameObject().SetActive(true);
  EXPECT_EQ(tween.EndScale(), glm::vec3(0.8f, 0.8f, 1));
  EXPECT_EQ(tween.GetEase(), Engine::Ease::InOutQuad);
  // No step has run yet, so the authored scale must have been read before the jump to the start
  // overwrote it.
  EXPECT_EQ(tween.GetTransform().LocalScale(), glm::vec3(0.0f)) << "default start (0, 0, 0)";
  Step(30);  // default 0.5 s
  EXPECT_EQ(tween.GetTransform().LocalScale(), glm::vec3(0.8f, 0.8f, 1));
}

TEST_F(ScaleTweenTest, PlayingAgainRestartsAndResetsWork) {
  ScaleTween& tween = MakePanel();
  tween.GetGameObject().SetActive(true);
  int finished = 0;
  tween.Play([&] { ++finished; });
  Step(10);
  // The callbacks add different amounts: 10 means only the second ran, 11 would mean both did.
  tween.Play([&] { finished += 10; });
  EXPECT_EQ(tween.GetTransform().LocalScale(), glm::vec3(0.0f));
  // A full 30 steps are needed, since the restart discards the 10 already played.
  Step(30);
  EXPECT_EQ(finished, 10) << "the first play was stopped, not finished";
  tween.ResetToZero();
  EXPECT_EQ(tween.GetTransform().LocalScale(), glm::vec3(0.0f));
  tween.ResetScale();
  EXPECT_EQ(tween.GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
