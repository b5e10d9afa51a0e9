#pragma once
// WorkerView: one worker figure, walking by its navigation agent between the places the
// workers controller and its building's work process send it to.
//
//   1. Init(index): the figure's 1-based creation number (work processes and progress bubbles
//      are matched by it); from then on the animation handler's action plays the action of
//      the place the figure belongs to (currentPointView).
//   2. GoToPosition(p, ready, unloading): forgets the last arrival, keeps the two flags for
//      whoever hears the arrival, and sets the agent's destination. A destination off the
//      walkable ground logs "Destination is not correct!" and the figure stays.
//   3. Every frame: the animator float "Speed" follows the agent's speed (damped over 0.125 s);
//      within 0.1 of the destination the figure has arrived: hasReached is set,
//      OnDestinationReachedEvent is raised once with the figure, and "Has Reached!" is logged.
//      The agent drops its path on arrival, so the test is "a destination was set and not yet
//      reached" rather than "the agent has a path".
//
// carriedLoad (optional) is shown while the figure walks to unload, since the window draws
// figures as shapes and not their animations. isDebug logs the agent's speed every frame ("agent.velocity.magnitude = {0}", error level).
// A steady frame, walking or standing, allocates nothing.

#include <string>
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Event.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/View/WorkerAnimatorHandler.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"

namespace Game::Tycoon::View {

class WorkerView : public Engine::Component {
 public:
  static constexpr const char* SpeedParameter = "Speed";
  static constexpr float SpeedDampTime = 0.125f;
  static constexpr float ReachDistance = 0.1f;

  Engine::Event<WorkerView&> OnDestinationReachedEvent;

  void Init(int index);
  void GoToPosition(const glm::vec3& position, bool isReadyToWork, bool isUnloading);
  // Puts the figure there at once, facing that way; a walk in progress is dropped.
  void SetToPosition(const glm::vec3& position, const glm::quat& rotation);
  // Turns the figure in place (a place's rotation on arrival).
  void SetRotation(const glm::quat& rotation);
  void SetBuildingId(std::string value) { buildingId = std::move(value); }
  void SetWorkerPlaceView(WorkerPlaceView* place) { currentPointView = place; }
  void SetWorkerUnloadPoint(WorkerPlaceView* place) { unloadPointView = place; }
  void SetDebug(bool value) { isDebug = value; }

  const std::string& BuildingId() const { return buildingId; }
  int Index() const { return index; }
  bool HasReached() const { return hasReached; }
  bool IsReadyToWork() const { return isReadyToWork; }
  bool IsUnloading() const { return isUnloading; }
  bool IsDebug() const { return isDebug; }
  WorkerPlaceView* CurrentPointView() const { return currentPointView.Get(); }
  WorkerPlaceView* UnloadPointView() const { return unloadPointView.Get(); }
  Engine::NavMeshAgent* Agent() const { return agent.Get(); }
  Engine::Animator* GetAnimator() const { return animator.Get(); }
  WorkerAnimatorHandler* GetWorkerAnimatorHandler() const { return workerAnimatorHandler.Get(); }
  Engine::GameObject* CarriedLoad() const { return carriedLoad.Get(); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("agent", &WorkerView::agent), Engine::Field("animator", &WorkerView::animator),
                      Engine::Field("workerAnimatorHandler", &WorkerView::workerAnimatorHandler),
                      Engine::Field("carriedLoad", &WorkerView::carriedLoad),
                      Engine::Field("isDebug", &WorkerView::isDebug)};
  }

 protected:
  void Update() override;

 private:
  void OnGettingAction();

  Engine::Ref<Engine::NavMeshAgent> agent;
  Engine::Ref<Engine::Animator> animator;
  Engine::Ref<WorkerAnimatorHandler> workerAnimatorHandler;
  Engine::Ref<Engine::GameObject> carriedLoad;
  bool isDebug = false;
  std::string buildingId;
  int index = 0;
  bool hasReached = false;
  bool isReadyToWork = false;
  bool isUnloading = false;
  // A destination was accepted and the figure has not yet reached it.
  bool isWalking = false;
  Engine::Ref<WorkerPlaceView> currentPointView;
  Engine::Ref<WorkerPlaceView> unloadPointView;
  // The action listener holds a Ref to the figure, so whichever of the two goes first, nothing
  // dangles; it is added once.
  bool listensToActions = false;
};

}  // namespace Game::Tycoon::View
