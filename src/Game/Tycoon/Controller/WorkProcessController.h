#pragma once
// WorkProcessController: the work circles of one building's figures, one WorkProcess per
// working figure, matched by the figure's index. Each building has its own: the building
// answers every event raised here (bubbles, deliveries), so sharing one would deliver twice.
//
//   StartWork(figure, time): nothing when the figure already has a process (a figure coming
//     back from the unload point keeps its process and its duration). Otherwise the figure's
//     animator takes the building's work animations (animatorOverride), a process is made
//     with that duration, its four circle events are forwarded as this controller's events,
//     its restart is answered with StartWork of that process, and it starts.
//   StopWork(figure): the figure's process stops (see WorkProcess) and is dropped; nothing
//     when it has none. It may be called from inside any event of the process: the process
//     is freed after the frame.
//
// Destroying the controller stops every process.

#include <memory>
#include <tuple>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Tycoon/Controller/WorkProcess.h"
#include "Game/Tycoon/View/WorkerView.h"

namespace Game::Tycoon::Controller {

class WorkProcessController : public Engine::Component {
 public:
  Engine::Event<View::WorkerView&> OnResourceCircleStartsEvent;
  Engine::Event<View::WorkerView&, float> OnResourceCircleChangedEvent;
  Engine::Event<View::WorkerView&> OnResourceCircleDoneEvent;
  Engine::Event<View::WorkerView&> OnResourceUnloadedEvent;

  void StartWork(View::WorkerView& workerView, float time);
  void StopWork(View::WorkerView& workerView);

  // The running process of the figure with that index; false and null when none.
  bool TryGetWorkProcess(int workerIndex, WorkProcess*& process) const;
  const std::vector<std::unique_ptr<WorkProcess>>& WorkProcessList() const { return workProcessList; }
  const Engine::AnimatorOverride& AnimatorOverride() const { return animatorOverride; }
  void SetAnimatorOverride(Engine::AnimatorOverride value) { animatorOverride = std::move(value); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("animatorOverride", &WorkProcessController::animatorOverride)};
  }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnCircleStarts(View::WorkerView& figure);
  void OnCircleChanged(View::WorkerView& figure, float progress);
  void OnCircleDone(View::WorkerView& figure);
  void OnUnloaded(View::WorkerView& figure);
  void OnRestarted(WorkProcess& process);
  void Unsubscribe(WorkProcess& process);

  Engine::AnimatorOverride animatorOverride;
  std::vector<std::unique_ptr<WorkProcess>> workProcessList;
  // Stopped processes wait here for the next frame: one may be stopped from its own event.
  std::vector<std::unique_ptr<WorkProcess>> stoppedProcesses;
};

}  // namespace Game::Tycoon::Controller
