#include "Quillfern/Persistence/Distributor.h"

#include <exception>
#include <typeinfo>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Engine/Routines/Waits.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/State.h"

namespace Quillfern::Persistence {

class Distributor::BusyScope {
 public:
  explicit BusyScope(Distributor& owner) : distributor(owner) { ++distributor.busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope() { --distributor.busy; }

 private:
  Distributor& distributor;
};

Distributor::Distributor(Engine::Application& app) : application(app) {
  application.Quitting.Add(this, &Distributor::OnQuitting);
}

Distributor::~Distributor() {
  application.Quitting.Remove(this, &Distributor::OnQuitting);
  auto& runner = application.Routines();
  runner.CancelInvoke(deferredStart);
  runner.Stop(deleteTask);
  runner.Stop(loopTask);
}

std::string_view Distributor::TypeName() const { return NameUtility::TypeName(typeid(*this)); }

Engine::Logger& Distributor::GetLogger() const { return application.GetLogger(); }

void Distributor::LogInfo(std::string_view message) const {
  GetLogger().Log(Engine::Text::Format("{0}: {1}", TypeName(), message));
}

void Distributor::LogWarning(std::string_view message) const {
  GetLogger().LogWarning(Engine::Text::Format("{0}: {1}", TypeName(), message));
}

void Distributor::Cancel() {
  if (cancellation != nullptr) cancellation->Requested = true;
  cancellation = nullptr;
}

void Distributor::Start() {
  auto& runner = application.Routines();
  Cancel();
  runner.CancelInvoke(deferredStart);
  if (busy > 0) {
    // The running load or save still walks the state: a new loop loading into it now would
    // change slots under its feet.
    deferredStart = runner.Invoke(nullptr, 0.0f, [this] { Start(); }, Engine::TimerClock::Realtime);
    return;
  }
  cancellation = std::make_shared<Cancellation>();
  loopTask = runner.Start(nullptr, Loop(cancellation));
}

bool Distributor::IsLooping() const {
  return cancellation != nullptr && !cancellation->Requested && application.Routines().IsRunning(loopTask);
}

void Distributor::SetState(std::shared_ptr<State> value, bool writable) {
  state = std::move(value);
  isWritable = writable;
}

void Distributor::Save(bool wait) {
  // A pass still in flight is finished first, or the new one would be skipped for it.
  if (wait) FinishSaving();
  application.Routines().Start(nullptr, SaveAsync());
  if (wait) FinishSaving();
}

void Distributor::Delete() {
  auto& runner = application.Routines();
  runner.Stop(deleteTask);
  if (runner.IsRunning(loopTask)) {
    Cancel();
    deleteTask = runner.Start(nullptr, DeleteAfter(loopTask));
  } else {
    deleteTask = runner.Start(nullptr, DeleteAsync());
  }
}

void Distributor::RiseError(Error error) {
  if (!OnErrorOccurred.Empty()) OnErrorOccurred.Invoke(error);
}

void Distributor::ReportSavePass(Error failure, std::string_view cause) {
  if (failure == savingError) return;
  savingError = failure;
  if (failure == Error::None) {
    LogInfo("saving works again");
    return;
  }
  GetLogger().LogError(Engine::Text::Format("{0}: saving is failing: {1}", TypeName(), cause));
  RiseError(failure);
}

Engine::Routine Distributor::DeleteAfter(Engine::RoutineHandle loop) {
  auto& runner = application.Routines();
  auto loopEnded = Engine::WaitWhile([&runner, loop] { return runner.IsRunning(loop); });
  co_await loopEnded;
  Engine::Routine deletion = DeleteAsync();
  co_await std::move(deletion);
  Start();
}

Engine::Routine Distributor::Loop(std::shared_ptr<Cancellation> token) {
  std::string failureType;
  std::string failureMessage;
  bool failed = false;
  try {
    LogInfo("loop is started");
    {
      // Routines and waits that span a suspension are named: g++ 12 destroys a co_await
      // temporary a second time when the frame is destroyed while it waits.
      const BusyScope scope(*this);
      Engine::Routine load = LoadAsync();
      co_await std::move(load);
    }
    LogInfo("state is loaded");
    while (!token->Requested && OnStateLoaded.Empty()) co_await Engine::NextFrame{};
    if (!token->Requested) {
      isWritable = false;
      OnStateLoaded.Invoke(state);
    }
    const Engine::Time& time = application.GetTime();
    while (!token->Requested) {
      if (isWritable) {
        const BusyScope scope(*this);
        Engine::Routine save = SaveAsync();
        co_await std::move(save);
      }
      if (token->Requested) break;
      // Real time, so saving goes on while the game is paused; never in the pass that began the
      // wait, so a zero period saves once a frame.
      const double until = time.RealtimeSinceStartup() + SavePeriod();
      const std::int64_t frame = time.FrameCount();
      const Cancellation* flag = token.get();
      auto period = Engine::WaitUntil([flag, &time, until, frame] {
        return flag->Requested || (time.FrameCount() > frame && time.RealtimeSinceStartup() + 1e-9 >= until);
      });
      co_await period;
    }
  } catch (const std::exception& failure) {
    failed = true;
    failureType = NameUtility::TypeName(typeid(failure));
    failureMessage = failure.what();
  } catch (...) {
    failed = true;
    failureType = "unknown";
    failureMessage = "unknown failure";
  }
  if (!failed) {
    LogWarning(std::string("loop is stopped: ") + std::string(CancelledMessage));
    co_return;
  }
  LogWarning(Engine::Text::Format("Exception {0} occured", failureType));
  GetLogger().LogException(failureMessage);
  // A failure that comes back at once costs a frame per attempt, not the whole frame.
  co_await Engine::NextFrame{};
  if (!token->Requested) Start();
}

void Distributor::OnQuitting() {
  if (isWritable && state != nullptr && busy == 0) Save(true);
}

}  // namespace Quillfern::Persistence
