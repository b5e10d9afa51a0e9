/*
 * Checks the static logging front end: how each call reaches the installed handler, what the
 * default handler does with and without an application, and how handlers are swapped between
 * threads. A recording handler keeps each call so that whole sequences can be compared. The
 * handler is shared by the whole process, so the fixture saves it before a test and puts it back
 * afterwards; a test that skipped this would change the logging of later ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/Logger/EngineLogHandler.h"
#include "Core/Logger/Log.h"
#include "Engine/Application.h"
#include "Engine/Object/Object.h"

namespace {

using Core::Logger::ILogHandler;
using Core::Logger::Log;
using Core::Logger::LogTag;
using Engine::LogType;

// A minimal engine object with a known name, used as the context of messages.
class Scope : public Engine::Object {
 public:
  explicit Scope(Engine::Application& app) : Object(app, "RootScope") {}
  std::string_view TypeName() const override { return "Scope"; }
};

struct Call {
  // Tells which Trace overload was called. Without it a call with a null context would look the
  // same as a call without one.
  bool WithContext;
  LogTag Tag;
  LogType Type;
  const Engine::Object* Context;
  std::string Message;
  friend bool operator==(const Call&, const Call&) = default;
  // GoogleTest prints values through this operator, so a failed comparison shows readable calls
  // instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << (c.WithContext ? "with context " : "") << Core::Logger::ToString(c.Tag) << " "
               << Engine::ToString(c.Type) << " " << c.Context << " \"" << c.Message << "\"";
  }
};

class RecordingHandler : public ILogHandler {
 public:
  void Trace(LogTag tag, LogType type, std::string_view message) override {
    // The text is copied, because a string_view may point at memory that is gone once the call
    // returns.
    Calls.push_back({false, tag, type, nullptr, std::string(message)});
  }
  void Trace(LogTag tag, LogType type, const Engine::Object* context, std::string_view message) override {
    Calls.push_back({true, tag, type, context, std::string(message)});
  }
  std::vector<Call> Calls;
};

// Every test leaves the thread's handler as it found it.
class LogFacade : public testing::Test {
 protected:
  void SetUp() override { saved = Log::Handler(); }
  void TearDown() override { Log::SetHandler(saved); }

  std::shared_ptr<RecordingHandler> Record() {
    // Ownership is shared with Log, so the test can still read the recorded calls after another
    // handler has been installed.
    auto handler = std::make_shared<RecordingHandler>();
    Log::SetHandler(handler);
    return handler;
  }

  // Must stay above scope, which is constructed with this application and has to be destroyed
  // before it.
  Engine::Application app{Engine::ApplicationSettings{}};
  Scope scope{app};

 private:
  std::shared_ptr<ILogHandler> saved;
};

TEST_F(LogFacade, WarningWithContextReachesTheHandlerUnchanged) {
  auto handler = Record();
  Log::TraceWarning(LogTag::DI, &scope, "Missing info in root scope context.");
  EXPECT_EQ(handler->Calls,
            (std::vector<Call>{{true, LogTag::DI, LogType::Warning, &scope, "Missing info in root scope context."}}));
}

TEST_F(LogFacade, ReplacedHandlerReceivesEveryLaterCallUnfiltered) {
  auto handler = Record();
  Log::Trace(LogTag::Common, "a");
  Log::TraceWarning(LogTag::Camera, "b");
  Log::TraceError(LogTag::Battle, "c");
  Log::Trace(LogTag::Merge, &scope, "d");
  // A null context still goes through the overload with context, so the handler is told that one
  // was meant to be given.
  Log::TraceWarning(LogTag::Tycoon, nullptr, "e");
  Log::TraceError(LogTag::Economy, &scope, "f");
  Log::Trace(LogTag::UI, LogType::Assert, "g");
  Log::Trace(LogTag::DI, LogType::Exception, &scope, "h {0} %s  ");  // passed on as written
  EXPECT_EQ(handler->Calls, (std::vector<Call>{
                                {false, LogTag::Common, LogType::Log, nullptr, "a"},
                                {false, LogTag::Camera, LogType::Warning, nullptr, "b"},
                                {false, LogTag::Battle, LogType::Error, nullptr, "c"},
                                {true, LogTag::Merge, LogType::Log, &scope, "d"},
                                {true, LogTag::Tycoon, LogType::Warning, nullptr, "e"},
                                {true, LogTag::Economy, LogType::Error, &scope, "f"},
                                {false, LogTag::UI, LogType::Assert, nullptr, "g"},
                                {true, LogTag::DI, LogType::Exception, &scope, "h {0} %s  "},
                            }));

  // Covers the 5 types with each of the 8 tags, 40 pairs in all: none is filtered out before the
  // handler.
  for (int type = 0; type <= 4; ++type) {
    for (int tag = 0; tag <= 7; ++tag) {
      EXPECT_TRUE(Log::IsTraceRequired(static_cast<LogType>(type), static_cast<LogTag>(tag)));
    }
  }
}

TEST_F(LogFacade, DefaultHandlerWritesToTheCurrentApplicationsLog) {
  // Null does not switch logging off; it brings the default handler back, as the next check shows.
  Log::SetHandler(nullptr);
  EXPECT_NE(dynamic_cast<Core::Logger::EngineLogHandler*>(Log::Handler().get()), nullptr);

  std::vector<Engine::LogMessage> seen;
  app.GetLogger().OnLogMessage.Add(
      std::function<void(const Engine::LogMessage&)>([&seen](const Engine::LogMessage& m) { seen.push_back(m); }));
  Log::TraceWarning(LogTag::DI, &scope, "Missing info in root scope context.");
  Log::TraceError(LogTag::Battle, "Wave has no enemies");

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Tag, "DI");
  EXPECT_EQ(seen[0].Type, LogType::Warning);
  EXPECT_EQ(seen[0].Message, "Missing info in root scope context.");
  // The log message holds the object's id and name rather than a pointer to it. Without a context
  // the id is null and the line has no name in brackets at its end.
  EXPECT_EQ(seen[0].Context, scope.GetId());
  EXPECT_EQ(seen[0].ContextName, "RootScope");
  EXPECT_EQ(Engine::Logger::FormatLine(seen[0]), "DI: Missing info in root scope context. (RootScope)");
  EXPECT_EQ(seen[1].Tag, "Battle");
  EXPECT_EQ(seen[1].Type, LogType::Error);
  EXPECT_TRUE(seen[1].Context.IsNull());
  EXPECT_EQ(Engine::Logger::FormatLine(seen[1]), "Battle: Wave has no enemies");
}

// One handler for the process: whichever thread sets it, every thread's messages reach it.
TEST_F(LogFacade, OneHandlerServesEveryThread) {
  auto handler = Record();
  // Joining before the check makes the other thread's write visible here and keeps the two from
  // touching the vector at once.
  std::thread([] { Log::TraceError(LogTag::UI, "No canvas"); }).join();
  EXPECT_EQ(handler->Calls, (std::vector<Call>{{false, LogTag::UI, LogType::Error, nullptr, "No canvas"}}));

  auto replacement = std::make_shared<RecordingHandler>();
  std::thread([&] { Log::SetHandler(replacement); }).join();
  Log::Trace(LogTag::Common, "a");
  EXPECT_EQ(replacement->Calls.size(), 1u);
  // The old handler stays at its one call from before, so the swap made on another thread took
  // effect for this one.
  EXPECT_EQ(handler->Calls.size(), 1u);
}

// Threads tracing while another swaps the handler: no call is lost or goes to a freed handler.
TEST_F(LogFacade, SwappingTheHandlerWhileOtherThreadsTraceIsSafe) {
  class Counting : public ILogHandler {
   public:
    void Trace(LogTag, LogType, std::string_view) override { ++Count; }
    void Trace(LogTag, LogType, const Engine::Object*, std::string_view) override { ++Count; }
    // Atomic because four threads can be inside Trace of the same handler at once; a plain int
    // would lose counts and fail the sum.
    std::atomic<int> Count{0};
  };
  auto first = std::make_shared<Counting>();
  auto second = std::make_shared<Counting>();
  Log::SetHandler(first);
  constexpr int Threads = 4;
  constexpr int Calls = 2000;
  std::vector<std::thread> tracers;
  for (int t = 0; t < Threads; ++t) {
    tracers.emplace_back([] {
      for (int i = 0; i < Calls; ++i) Log::Trace(LogTag::Battle, "hit");
    });
  }
  // Even rounds install second and odd ones first, so both handlers are replaced again and again
  // while the tracers run.
  for (int i = 0; i < 200; ++i) Log::SetHandler(i % 2 == 0 ? std::shared_ptr<ILogHandler>(second) : first);
  for (auto& tracer : tracers) tracer.join();
  // How the calls split between the handlers depends on timing; only the sum is fixed, at 4 * 2000
  // = 8000. It is read after all tracers have joined.
  EXPECT_EQ(first->Count + second->Count, Threads * Calls);
}

TEST_F(LogFacade, WithoutAnApplicationTheDefaultHandlerPrints) {
  Log::SetHandler(nullptr);
  std::string printed;
  // The fixture's application is current on the test's thread but not on a new one, so this thread
  // stands for code that runs without an application. It is joined before printed is read.
  std::thread([&] {
    testing::internal::CaptureStderr();
    Log::TraceError(LogTag::UI, "No canvas");
    printed = testing::internal::GetCapturedStderr();
  }).join();
  // The fallback line starts with the type in square brackets, which the application's formatted
  // line does not have.
  EXPECT_EQ(printed, "[Error] UI: No canvas\n");
}

TEST(LogTag, NamesAreTheTagsText) {
  // The last row is a value without a name: it comes out as its number, "12", instead of failing.
  const std::pair<LogTag, const char*> cases[] = {
      {LogTag::Common, "Common"}, {LogTag::DI, "DI"},         {LogTag::Camera, "Camera"},
      {LogTag::Battle, "Battle"}, {LogTag::Merge, "Merge"},   {LogTag::Tycoon, "Tycoon"},
      {LogTag::Economy, "Economy"}, {LogTag::UI, "UI"},       {static_cast<LogTag>(12), "12"},
  };
  for (const auto& [tag, name] : cases) EXPECT_EQ(Core::Logger::ToString(tag), name);
  // Pins the numeric values of two tags, so inserting a tag before them or reordering the list
  // fails here.
  EXPECT_EQ(static_cast<int>(LogTag::UI), 7);
  EXPECT_EQ(static_cast<int>(LogTag::DI), 1);
}

}  // namespace
