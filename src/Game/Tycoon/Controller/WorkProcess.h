#pragma once
// WorkProcess: the resource circle of one figure at one building, created by the building's
// WorkProcessController when the figure first arrives at its work place:
//
//   1. StartWork: the animator bool "IsWorking" goes on, the progress tween starts (0 -> 1
//      over currentProcessDuration seconds, linear, OnResourceCircleChangedEvent on every
//      update) unless one runs, and OnResourceCircleStartsEvent is raised.
//   2. Progress complete: OnResourceCircleDoneEvent; "IsUnloading" on, the figure walks to
//      its unload point, "IsWorking" off.
//   3. At the unload point: OnResourceUnloadedEvent (the building delivers), "IsUnloading"
//      off, the figure walks back to its work place.
//   4. At the work place: OnWorkProcessRestartedEvent; the controller calls StartWork again.
//
// The duration is fixed when the process is made: a building that levels up meanwhile changes
// the circle time only for figures that start working later.
//
// StopWork ends the circle wherever it is: the tween stops, the animator bools go off and the
// process stops listening to the figure, so a figure taken off while carrying delivers
// nothing for that trip. A process whose figure is destroyed goes quiet the same way.
// Listeners may stop the process from inside any of its events.

#include <glm/vec3.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Ref.h"
#include "Engine/Tween/Tween.h"
#include "Game/Tycoon/View/WorkerView.h"

namespace Game::Tycoon::Controller {

class WorkProcess {
 public:
  static constexpr const char* IsWorkingParameter = "IsWorking";
  static constexpr const char* IsUnloadingParameter = "IsUnloading";

  WorkProcess(View::WorkerView& workerView, float duration);
  ~WorkProcess();
  WorkProcess(const WorkProcess&) = delete;
  WorkProcess& operator=(const WorkProcess&) = delete;

  Engine::Event<View::WorkerView&> OnResourceCircleStartsEvent;
  Engine::Event<View::WorkerView&, float> OnResourceCircleChangedEvent;
  Engine::Event<View::WorkerView&> OnResourceCircleDoneEvent;
  Engine::Event<View::WorkerView&> OnResourceUnloadedEvent;
  Engine::Event<WorkProcess&> OnWorkProcessRestartedEvent;

  void StartWork();
  // Starts the progress tween if none runs.
  void StartResourceCircle();
  void StopWork();

  // The figure's index.
  int Id() const { return id; }
  View::WorkerView* GetWorkerView() const { return workerView.Get(); }
  float CurrentProcessDuration() const { return currentProcessDuration; }
  bool IsCircleRunning() const { return resourceCircleTweener.IsActive(); }
  // The progress of the running circle, 0..1.
  float Progress() const { return progress; }
  bool IsStopped() const { return stopped; }

 private:
  void OnCircleProgress(float value);
  void OnCircleComplete();
  void OnUnloadPointReached(View::WorkerView& figure);
  void OnWorkPlaceReached(View::WorkerView& figure);
  void StopListening();
  void SetAnimatorBool(const char* parameter, bool value);
  // The figure, or null after it was destroyed, in which case the process stops itself.
  View::WorkerView* LiveFigure();

  Engine::Ref<View::WorkerView> workerView;
  int id = 0;
  float currentProcessDuration = 0;
  Engine::Ref<Engine::Animator> currentWorkerAnimator;
  Engine::Tween resourceCircleTweener;
  float progress = 0;
  bool stopped = false;
  // The figure's arrival listeners of the walk in progress (0: none).
  Engine::ListenerId unloadListener = 0;
  Engine::ListenerId placeListener = 0;
};

}  // namespace Game::Tycoon::Controller
