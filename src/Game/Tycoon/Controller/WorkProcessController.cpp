/*
 * Keeps one process per working figure and passes its circle events on as the controller's own. A
 * process enters workProcessList in StartWork, moves to stoppedProcesses in StopWork and is freed
 * by Update, so the object outlives the event that may have stopped it. A restart is not passed
 * on: it is answered here by starting the same process again.
 */
#include "Game/Tycoon/Controller/WorkProcessController.h"

#include <algorithm>

namespace Game::Tycoon::Controller {

using View::WorkerView;

void WorkProcessController::StartWork(WorkerView& workerView, float time) {
  WorkProcess* existing = nullptr;
  if (TryGetWorkProcess(workerView.Index(), existing)) return;
  if (Engine::Animator* animator = workerView.GetAnimator(); animator != nullptr && !animatorOverride.IsEmpty()) {
    animator->SetOverride(animatorOverride);
  }
  // The list holds pointers, so this reference stays valid when a listener adds another process
  // and the vector grows.
  auto& process = *workProcessList.emplace_back(std::make_unique<WorkProcess>(workerView, time));
  process.OnResourceCircleStartsEvent.Add(this, &WorkProcessController::OnCircleStarts);
  process.OnResourceCircleChangedEvent.Add(this, &WorkProcessController::OnCircleChanged);
  process.OnResourceCircleDoneEvent.Add(this, &WorkProcessController::OnCircleDone);
  process.OnResourceUnloadedEvent.Add(this, &WorkProcessController::OnUnloaded);
  process.OnWorkProcessRestartedEvent.Add(this, &WorkProcessController::OnRestarted);
  // Started only after all the listeners are attached, since starting already raises the first
  // circle event. A listener may call StopWork in here, which is why nothing touches the process
  // afterwards.
  process.StartWork();
}

void WorkProcessController::StopWork(WorkerView& workerView) {
  const int index = workerView.Index();
  const auto found = std::find_if(workProcessList.begin(), workProcessList.end(),
                                  [index](const std::unique_ptr<WorkProcess>& process) { return process->Id() == index; });
  if (found == workProcessList.end()) return;
  // Ownership is taken out before the erase, which would otherwise free a process that may be in
  // the middle of raising an event. Once erased, TryGetWorkProcess no longer finds the figure, so
  // it can start anew at once.
  std::unique_ptr<WorkProcess> process = std::move(*found);
  workProcessList.erase(found);
  Unsubscribe(*process);
  process->StopWork();
  stoppedProcesses.push_back(std::move(process));
}

bool WorkProcessController::TryGetWorkProcess(int workerIndex, WorkProcess*& process) const {
  process = nullptr;
  for (const auto& candidate : workProcessList) {
    if (candidate->Id() == workerIndex) {
      process = candidate.get();
      return true;
    }
  }
  return false;
}

void WorkProcessController::Update() {
  if (!stoppedProcesses.empty()) stoppedProcesses.clear();
}

void WorkProcessController::OnDestroy() {
  for (auto& process : workProcessList) {
    Unsubscribe(*process);
    process->StopWork();
  }
  workProcessList.clear();
  stoppedProcesses.clear();
}

void WorkProcessController::OnCircleStarts(WorkerView& figure) { OnResourceCircleStartsEvent.Invoke(figure); }

void WorkProcessController::OnCircleChanged(WorkerView& figure, float progress) {
  OnResourceCircleChangedEvent.Invoke(figure, progress);
}

void WorkProcessController::OnCircleDone(WorkerView& figure) { OnResourceCircleDoneEvent.Invoke(figure); }

void WorkProcessController::OnUnloaded(WorkerView& figure) { OnResourceUnloadedEvent.Invoke(figure); }

void WorkProcessController::OnRestarted(WorkProcess& process) { process.StartWork(); }

// Mirrors the five Add calls in StartWork; a listener added there needs its removal here, or a
// stopped process could still reach this controller.
void WorkProcessController::Unsubscribe(WorkProcess& process) {
  process.OnResourceCircleStartsEvent.Remove(this, &WorkProcessController::OnCircleStarts);
  process.OnResourceCircleChangedEvent.Remove(this, &WorkProcessController::OnCircleChanged);
  process.OnResourceCircleDoneEvent.Remove(this, &WorkProcessController::OnCircleDone);
  process.OnResourceUnloadedEvent.Remove(this, &WorkProcessController::OnUnloaded);
  process.OnWorkProcessRestartedEvent.Remove(this, &WorkProcessController::OnRestarted);
}

}  // namespace Game::Tycoon::Controller
