#pragma once
// WorkerPlaceView: one place a worker figure stands at: a slot of the idle area, a work place
// of a building, or a building's unload point. Its transform gives the figure's position and
// the way it faces on arrival; isBusy says whether a figure holds the place (set by whoever
// hands the place out, see WorkerPlacesController). index is its position in its controller's
// list, numbered by WorkerPlacesController::Init.
//
// PlayAction is what the figure's work animation calls at its action moment: the place's own
// animator gets the trigger "Action" and its effect plays; either may be absent.

#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Tycoon::View {

class WorkerPlaceView : public Engine::Component {
 public:
  static constexpr const char* ActionTrigger = "Action";

  glm::vec3 GetPosition() const;
  glm::quat GetRotation() const;
  bool IsBusy() const { return isBusy; }
  void SetBusy(bool value) { isBusy = value; }
  int Index() const { return index; }
  void SetIndex(int value) { index = value; }
  void PlayAction();

  Engine::Animator* GetAnimator() const { return animator.Get(); }
  Engine::ParticleSystem* ActionFX() const { return actionFX.Get(); }
  // Authored in scenes; set by code that builds places by hand.
  void SetAnimator(Engine::Animator* value) { animator = value; }
  void SetActionFX(Engine::ParticleSystem* value) { actionFX = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("animator", &WorkerPlaceView::animator),
                      Engine::Field("actionFX", &WorkerPlaceView::actionFX),
                      Engine::Field("isBusy", &WorkerPlaceView::isBusy)};
  }

 private:
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<Engine::ParticleSystem> actionFX;
  bool isBusy = false;
  int index = 0;
};

}  // namespace Game::Tycoon::View
