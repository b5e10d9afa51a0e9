#pragma once
// WorkerAnimatorHandler: sits on a worker figure's animated model and turns the animation
// event "OnAction" of its work clips (the moment the hammer lands, the axe bites) into
// OnGettingActionEvent, which the figure answers by playing its place's action.

#include <string>
#include <string_view>

#include "Engine/Animation/AnimationEventReceiver.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"

namespace Game::Tycoon::View {

class WorkerAnimatorHandler : public Engine::Component, public Engine::AnimationEventReceiver {
 public:
  static constexpr std::string_view ActionFunction = "OnAction";

  Engine::Event<> OnGettingActionEvent;

  // The animation calls it with the event's text, which is not used.
  void OnAction(const std::string& value);

  bool OnAnimationEvent(const Engine::AnimationEvent& event) override;
};

}  // namespace Game::Tycoon::View
