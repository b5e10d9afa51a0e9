#pragma once
// A headless application whose frames the tests step by hand.

#include <gtest/gtest.h>

#include "Engine/Application.h"
#include "Engine/Tween/TweenManager.h"

namespace TweenTesting {

class TweenFixture : public testing::Test {
 protected:
  Engine::Application app{{}};
  Engine::TweenManager& tweens = app.Tweens();

  // Long test frames are not cut down to the clock's stall limit.
  TweenFixture() { app.GetTime().SetMaximumDeltaTime(100); }

  // One frame of delta seconds through the application's clock (time scale applies).
  void Frame(float delta) {
    app.GetTime().BeginFrame(delta);
    tweens.Update();
  }
  void Frames(int count, float delta) {
    for (int i = 0; i < count; ++i) Frame(delta);
  }
};

}  // namespace TweenTesting
