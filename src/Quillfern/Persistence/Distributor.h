#pragma once
// Distributor: a channel that loads one state and then keeps saving its dirty slots. Its loop
// is a routine on the application's runner, so it runs on the main thread between frames:
//
//   "loop is started"; LoadAsync; "state is loaded"; wait (a frame at a time) until someone
//   listens to OnStateLoaded; raise it with the state (the storage adopts it and makes the
//   channel writable); then, until cancelled: SaveAsync when writable, wait SavePeriod.
//
// Cancelling (Start again, Delete) ends the loop at its next wait with the warning
// "loop is stopped: The operation was canceled."; any other failure is logged ("Exception <type>
// occured" and the failure) and the loop starts again a frame later, loading anew. When the
// application quits, a writable channel makes one last save pass.
//
// Saving that fails is reported once, not every pass: when a failure starts (or turns into a
// failure of another kind) OnErrorOccurred is raised and one line "saving is failing: <cause>" is
// logged; while it lasts nothing is repeated; the first pass that saves everything it tried logs
// "saving works again". SavingError() tells at any time, for a notice drawn every frame.
//
// Log lines read "<type name>: <message>". The distributor must go before its application.

#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Routines/RoutineRunner.h"

namespace Engine {
class Application;
class Logger;
}  // namespace Engine

namespace Quillfern::Persistence {

class State;

class Distributor {
 public:
  // OutOfMemory: the device is full. CannotWrite: the files cannot be written (a read-only
  // folder, no permission, a failing device). CannotSerialize: a slot cannot be made into bytes.
  enum class Error { None = 0, OutOfMemory = 1, CannotWrite = 2, CannotSerialize = 3 };
  static constexpr std::string_view CancelledMessage = "The operation was canceled.";

  explicit Distributor(Engine::Application& application);
  virtual ~Distributor();
  Distributor(const Distributor&) = delete;
  Distributor& operator=(const Distributor&) = delete;

  // This channel's bit in every slot's dirty mask; set by the storage.
  int DirtyBitIndex = 0;
  Engine::Event<const std::shared_ptr<State>&> OnStateLoaded;
  Engine::Event<Error> OnErrorOccurred;

  virtual bool IsPrimary() const = 0;
  // Seconds between save passes.
  virtual double SavePeriod() const = 0;
  virtual Engine::Routine LoadAsync() = 0;
  virtual Engine::Routine SaveAsync() = 0;
  virtual Engine::Routine DeleteAsync() = 0;

  // Cancels a running loop and starts a new one, whose first part (up to its first wait) runs
  // at once. Called from inside a load or save of this channel, the new loop starts next frame.
  void Start();
  // A loop exists and has neither ended, been cancelled nor failed.
  bool IsLooping() const;
  void SetState(std::shared_ptr<State> value, bool writable);
  const std::shared_ptr<State>& GetState() const { return state; }
  bool IsWritable() const { return isWritable; }
  // Runs SaveAsync now. Asked to wait, a channel whose file work runs in the background is done
  // with it when this returns (the local channel); one whose saving needs frames goes on.
  void Save(bool wait = false);
  // Blocks until the file work of a save in flight is done and taken in; nothing by default.
  virtual void FinishSaving() {}
  // Cancels the loop, then, once it has ended, runs DeleteAsync and starts again; without a
  // loop only DeleteAsync runs.
  void Delete();
  // Raises OnErrorOccurred when anyone listens.
  void RiseError(Error error);
  // The failure saving is in, None while saving works.
  Error SavingError() const { return savingError; }
  bool IsSavingFailing() const { return savingError != Error::None; }

  std::string_view TypeName() const;

 protected:
  Engine::Application& GetApplication() const { return application; }
  Engine::Logger& GetLogger() const;
  void LogInfo(std::string_view message) const;
  void LogWarning(std::string_view message) const;
  // The end of a save pass that tried to save something: the first failure it met (None when it
  // saved everything it tried) and its cause in words. Raises and logs as the header says.
  void ReportSavePass(Error failure, std::string_view cause);

  std::shared_ptr<State> state;
  bool isWritable = false;

 private:
  struct Cancellation {
    bool Requested = false;
  };
  // Marks the channel busy while it loads or saves, so Start() from a listener in there waits.
  class BusyScope;

  Engine::Routine Loop(std::shared_ptr<Cancellation> token);
  Engine::Routine DeleteAfter(Engine::RoutineHandle loop);
  void Cancel();
  void OnQuitting();

  Engine::Application& application;
  std::shared_ptr<Cancellation> cancellation;
  Engine::RoutineHandle loopTask;
  Engine::RoutineHandle deleteTask;
  Engine::TimerHandle deferredStart;
  int busy = 0;
  Error savingError = Error::None;
};

}  // namespace Quillfern::Persistence
