/*
 * Keeps a queue under one mutex and drains it on a lazily started thread; tickets compare against
 * a running count of finished jobs, which works because one thread runs them in order.
 */
#include "Engine/Routines/BackgroundWorker.h"

#include <utility>

namespace Engine {

BackgroundWorker::~BackgroundWorker() {
  {
    const std::lock_guard lock(mutex);
    // Set under the lock so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping = true;
  }
  posted.notify_all();
  if (thread.joinable()) thread.join();
}

BackgroundWorker::Ticket BackgroundWorker::Post(std::function<void()> job) {
  Ticket ticket = 0;
  {
    const std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    ticket = ++lastPosted;
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
  }
  posted.notify_one();
  return ticket;
}

bool BackgroundWorker::IsDone(Ticket ticket) const {
  const std::lock_guard lock(mutex);
  return ticket <= lastDone;
}

void BackgroundWorker::Wait(Ticket ticket) {
  std::unique_lock lock(mutex);
  finished.wait(lock, [this, ticket] { return ticket <= lastDone; });
}

void BackgroundWorker::Run() {
  std::unique_lock lock(mutex);
  while (true) {
    // The queue is emptied before stopping: the destructor promises every posted job runs.
    posted.wait(lock, [this] { return stopping || !jobs.empty(); });
    if (jobs.empty()) return;
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    lock.unlock();
    job();
    // Destroys the captures unlocked, before lastDone says the job is over.
    job = nullptr;
    lock.lock();
    ++lastDone;
    finished.notify_all();
  }
}

}  // namespace Engine
