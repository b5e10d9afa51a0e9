/*
 * Checks that the background worker runs its jobs in order, finishes them before it is destroyed,
 * and lets a routine on the main loop wait for one. The jobs held by a Gate stay unfinished until
 * the test opens it, which makes the checks before and after independent of thread timing.
 */
#include "Engine/Routines/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Routines/RoutineRunner.h"

namespace BackgroundWorkerTests {

// Holds a job on the worker until the test opens it, so "not done yet" is a fact, not a race.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex);
    // The flag is tested under the lock, so a wake-up without cause does not let the job through,
    // and an Open that comes before Pass is not lost.
    opened.wait(lock, [this] { return open; });
  }
  void Open() {
    {
      const std::lock_guard lock(mutex);
      open = true;
    }
    opened.notify_all();
  }

 private:
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
};

TEST(BackgroundWorker, RunsJobsInPostingOrderAndTellsWhenEachIsDone) {
  Gate gate;
  Engine::BackgroundWorker worker;
  EXPECT_TRUE(worker.IsDone(0)) << "no job is always done";
  std::vector<int> order;
  const auto first = worker.Post([&] {
    gate.Pass();
    order.push_back(1);
  });
  const auto second = worker.Post([&] { order.push_back(2); });
  EXPECT_EQ(second, first + 1);
  EXPECT_FALSE(worker.IsDone(first));
  // Holding the first job also holds the second, since jobs run one after another.
  EXPECT_FALSE(worker.IsDone(second));
  gate.Open();
  // Waiting for the last ticket is enough for both jobs, and only then is the list read on this
  // thread.
  worker.Wait(second);
  EXPECT_TRUE(worker.IsDone(first));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(BackgroundWorker, TheDestructorRunsEveryPostedJob) {
  int done = 0;
  Gate gate;  // outlives the worker, whose destructor runs the held job
  {
    Engine::BackgroundWorker worker;
    worker.Post([&] {
      gate.Pass();
      ++done;
    });
    for (int i = 0; i < 3; ++i) worker.Post([&] { ++done; });
    // Must come before the scope ends, or the destructor would wait for a job that nobody lets
    // through.
    gate.Open();
  }
  EXPECT_EQ(done, 4);
}

// The references live on in the routine's frame, so what they name must outlast the routine.
Engine::Routine AwaitJob(const Engine::BackgroundWorker& worker, Engine::BackgroundWorker::Ticket ticket,
                         std::int64_t& resumedAt, Engine::Application& app) {
  auto done = worker.Completion(ticket);
  co_await done;
  resumedAt = app.GetTime().FrameCount();
}

TEST(BackgroundWorker, ARoutineAwaitingAJobGoesOnAtTheFirstFrameAfterItIsDone) {
  Engine::Application app(Engine::ApplicationSettings{});
  Gate gate;
  Engine::BackgroundWorker worker;
  const auto ticket = worker.Post([&] { gate.Pass(); });
  std::int64_t resumedAt = -1;
  app.Routines().Start(nullptr, AwaitJob(worker, ticket, resumedAt, app));
  // Frames keep going while the job is held: waiting suspends the routine and does not block the
  // loop.
  for (int i = 0; i < 3; ++i) app.Step(1.0f / 60);
  EXPECT_EQ(resumedAt, -1) << "the job is still held";
  gate.Open();
  worker.Wait(ticket);
  const std::int64_t frame = app.GetTime().FrameCount();
  app.Step(1.0f / 60);
  // The job ended between two frames, so the routine goes on in the step that follows and sees a
  // higher frame count.
  EXPECT_GT(resumedAt, frame);

  std::int64_t atOnce = -1;
  app.Routines().Start(nullptr, AwaitJob(worker, ticket, atOnce, app));
  EXPECT_EQ(atOnce, app.GetTime().FrameCount()) << "a job already done does not cost a frame";
}

}  // namespace BackgroundWorkerTests
