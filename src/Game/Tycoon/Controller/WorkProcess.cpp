/*
 * Runs one figure's production cycle as a chain of callbacks: a timed circle, a walk to the unload
 * point, the unloading and a walk back to the work place. StartWork begins it, and each stage sets
 * up the next through the tween's completion or a one-shot arrival listener. Back at the work
 * place it only raises OnWorkProcessRestartedEvent; the next circle needs another call from
 * outside. The stopped flag ties the stages together, because an event handler may call StopWork
 * in the middle of one.
 */
#include "Game/Tycoon/Controller/WorkProcess.h"

#include <utility>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Tween/TweenManager.h"

namespace Game::Tycoon::Controller {

using View::WorkerPlaceView;
using View::WorkerView;

WorkProcess::WorkProcess(WorkerView& figure, float duration)
    : workerView(&figure), id(figure.Index()), currentProcessDuration(duration), currentWorkerAnimator(figure.GetAnimator()) {}

// The tween and the arrival listeners capture this, so both have to be dropped before the object
// goes.
WorkProcess::~WorkProcess() {
  resourceCircleTweener.Kill();
  StopListening();
}

void WorkProcess::StartWork() {
  WorkerView* figure = LiveFigure();
  if (figure == nullptr) return;
  stopped = false;
  SetAnimatorBool(IsWorkingParameter, true);
  StartResourceCircle();
  OnResourceCircleStartsEvent.Invoke(*figure);
}

void WorkProcess::StartResourceCircle() {
  if (resourceCircleTweener.IsActive()) return;
  WorkerView* figure = LiveFigure();
  if (figure == nullptr) return;
  progress = 0;
  // Linear ease makes progress the plain share of the time passed: with a duration of 4, progress
  // is 0.25 after 1. The link ends the tween with the figure's game object.
  resourceCircleTweener = figure->GetApplication()
                              .Tweens()
                              .FromTo([this] { return progress; }, [this](float value) { OnCircleProgress(value); },
                                      0.0f, 1.0f, currentProcessDuration)
                              .SetEase(Engine::Ease::Linear)
                              .SetLink(figure->GetGameObject().GetId())
                              .OnComplete([this] { OnCircleComplete(); });
}

void WorkProcess::StopWork() {
  // The flag makes a stage still on the call stack return after its event, and keeps LiveFigure
  // from calling back in here.
  stopped = true;
  if (resourceCircleTweener.IsActive()) {
    resourceCircleTweener.Kill();
    resourceCircleTweener = {};
  }
  SetAnimatorBool(IsWorkingParameter, false);
  SetAnimatorBool(IsUnloadingParameter, false);
  StopListening();
}

void WorkProcess::OnCircleProgress(float value) {
  progress = value;
  if (WorkerView* figure = LiveFigure()) OnResourceCircleChangedEvent.Invoke(*figure, value);
}

void WorkProcess::OnCircleComplete() {
  WorkerView* figure = LiveFigure();
  if (figure == nullptr) return;
  OnResourceCircleDoneEvent.Invoke(*figure);
  // Without this check a figure stopped by a handler of the event above would still be sent off to
  // unload.
  if (stopped) return;
  resourceCircleTweener = {};
  WorkerPlaceView* unloadPoint = figure->UnloadPointView();
  if (unloadPoint == nullptr) {
    // Nowhere to carry the product: the figure stands idle at its work place.
    figure->GetLogger().LogError("WorkProcess: the worker has no unload point", figure);
    SetAnimatorBool(IsWorkingParameter, false);
    return;
  }
  SetAnimatorBool(IsUnloadingParameter, true);
  figure->GoToPosition(unloadPoint->GetPosition(), true, true);
  // Handlers capturing only this fit inside the event's entry: added every circle, they
  // allocate nothing (a member pointer would not fit).
  if (unloadListener != 0) figure->OnDestinationReachedEvent.Remove(unloadListener);
  unloadListener =
      figure->OnDestinationReachedEvent.Add(this, [this](WorkerView& reached) { OnUnloadPointReached(reached); });
  SetAnimatorBool(IsWorkingParameter, false);
}

void WorkProcess::OnUnloadPointReached(WorkerView& figure) {
  // The id is cleared before the event goes out, so the listener serves one arrival and a StopWork
  // from a handler does not remove it again.
  figure.OnDestinationReachedEvent.Remove(std::exchange(unloadListener, 0));
  OnResourceUnloadedEvent.Invoke(figure);
  if (stopped) return;
  if (placeListener != 0) figure.OnDestinationReachedEvent.Remove(placeListener);
  placeListener = figure.OnDestinationReachedEvent.Add(this, [this](WorkerView& reached) { OnWorkPlaceReached(reached); });
  SetAnimatorBool(IsUnloadingParameter, false);
  if (WorkerPlaceView* place = figure.CurrentPointView()) {
    figure.GoToPosition(place->GetPosition(), true, false);
  } else {
    figure.GetLogger().LogError("WorkProcess: the worker has no work place", &figure);
  }
}

void WorkProcess::OnWorkPlaceReached(WorkerView& figure) {
  figure.OnDestinationReachedEvent.Remove(std::exchange(placeListener, 0));
  OnWorkProcessRestartedEvent.Invoke(*this);
}

void WorkProcess::StopListening() {
  if (WorkerView* figure = workerView.Get()) {
    if (unloadListener != 0) figure->OnDestinationReachedEvent.Remove(unloadListener);
    if (placeListener != 0) figure->OnDestinationReachedEvent.Remove(placeListener);
  }
  unloadListener = 0;
  placeListener = 0;
}

void WorkProcess::SetAnimatorBool(const char* parameter, bool value) {
  if (Engine::Animator* animator = currentWorkerAnimator.Get()) animator->SetBool(parameter, value);
}

// The first call that finds the figure gone stops the work; later ones see stopped already set and
// just return null.
WorkerView* WorkProcess::LiveFigure() {
  WorkerView* figure = workerView.Get();
  if (figure == nullptr && !stopped) StopWork();
  return figure;
}

}  // namespace Game::Tycoon::Controller
