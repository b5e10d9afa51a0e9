#pragma once
// BackgroundWorker: one thread that runs posted jobs in the order they were posted, for work
// that would stall a frame (a write that waits for the device). The main thread posts a job and
// goes on with its frames; it polls the ticket (IsDone, or co_await Completion(ticket) in a
// routine) or blocks on it (Wait). Until its ticket is done the main thread must not touch what
// the job reads or writes; once IsDone is true everything the job did is visible to it.
//
// The thread starts with the first job, so an owner that never posts costs no thread. The
// destructor waits for every posted job. A job must not throw: it catches its own failures and
// leaves them for the main thread to report.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "Engine/Routines/Waits.h"

namespace Engine {

class BackgroundWorker {
 public:
  // Jobs are numbered from 1 in posting order; 0 is no job and always done.
  using Ticket = std::uint64_t;

  BackgroundWorker() = default;
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  Ticket Post(std::function<void()> job);
  bool IsDone(Ticket ticket) const;
  // Blocks until the job is done.
  void Wait(Ticket ticket);
  // A routine wait that ends at the first Tick after the job is done (at once when it is).
  auto Completion(Ticket ticket) const {
    return WaitUntil([this, ticket] { return IsDone(ticket); });
  }

 private:
  void Run();

  mutable std::mutex mutex;
  std::condition_variable posted;
  std::condition_variable finished;
  std::deque<std::function<void()>> jobs;
  Ticket lastPosted = 0;
  Ticket lastDone = 0;
  bool stopping = false;
  std::thread thread;
};

}  // namespace Engine
