#pragma once
// AnimationDurationPair: one full-screen battle effect as authored: the object that holds its
// clip animation (on itself or a child) and how long it stays shown. Play shows the object,
// plays that animation from its start and hides the object Duration seconds of real time
// later, so a sped-up game does not cut the effect short. Playing again restarts the wait.
//
//   "battleWinFX": {"animation": "Win FX", "duration": 1.5}

#include <tuple>

#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"
#include "Engine/Tween/Tween.h"

namespace Game::Battle::UI {

struct AnimationDurationPair {
  Engine::Ref<Engine::GameObject> animation;
  float Duration = 1.0f;

  void Play();
  void Hide();
  // Stops a pending hide (the owner is going).
  void Cancel();

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("animation", &AnimationDurationPair::animation),
                      Engine::Field("duration", &AnimationDurationPair::Duration)};
  }

 private:
  Engine::Tween hideCall;
};

}  // namespace Game::Battle::UI
