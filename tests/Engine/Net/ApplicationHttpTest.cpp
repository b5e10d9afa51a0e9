/*
 * Checks how an Application owns, polls and replaces its HTTP client. Requests come from
 * app.Http(), advance only as app.Step runs, and end with an error when their client is replaced
 * or the application is destroyed. Scripted clients give exact poll counts; the last test uses a
 * real local server to cover the same path over sockets.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Net/CurlHttpClient.h"
#include "Engine/Net/ScriptedHttpClient.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Support/SceneFixture.h"
#include "Support/TestHttpServer.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ApplicationHttpTests {

using Engine::AddressPolicy;
using Engine::Application;
using Engine::ApplicationSettings;

TEST(ApplicationHttp, TheDefaultClientStaysOnThisMachineWhenHeadless) {
  struct Case {
    bool Headless;
    AddressPolicy Policy;
  };
  for (const Case c : {Case{true, AddressPolicy::LoopbackOnly}, Case{false, AddressPolicy::Any}}) {
    ApplicationSettings settings;
    settings.Headless = c.Headless;
    Application app(settings);
    // Http() hands out the base type, so the cast reveals which client was built; the assertion
    // stops the test before a null pointer is read.
    const auto* client = dynamic_cast<Engine::CurlHttpClient*>(&app.Http());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Policy(), c.Policy) << "headless " << c.Headless;
  }
  Application headless(ApplicationSettings{});
  const auto request = headless.Http().Get({"http://example.com/Buildings.tsv", 5});
  // No Step has run, so the refusal must already be set when Get returns.
  EXPECT_TRUE(request->HasError());
}

TEST(ApplicationHttp, EachFramePollsTheClientOnceBeforeTheFrameBegins) {
  Application app(ApplicationSettings{});
  auto scripted = std::make_unique<Engine::ScriptedHttpClient>();
  // The reference is taken before the move because the application owns the client afterwards; the
  // object itself stays where it is.
  Engine::ScriptedHttpClient& http = *scripted;
  app.SetHttpClient(std::move(scripted));
  http.Answer("http://127.0.0.1/t", Engine::ScriptedHttpResponse::Ok("rows"));
  const auto request = app.Http().Get({"http://127.0.0.1/t", 5});
  bool doneAtFrameBegin = false;
  Engine::Subscription begin =
      Engine::Subscribe(app.Loop().OnBeginFrame, [&] { doneAtFrameBegin = request->IsDone(); });
  app.Step(1.0f / 60.0f);
  // The scripted answer needs one poll, so it can be done here only if Step polls before raising
  // OnBeginFrame.
  EXPECT_TRUE(doneAtFrameBegin);
  app.Step(1.0f / 60.0f);
  EXPECT_EQ(http.PollCount(), 2u);
  EXPECT_EQ(request->Text(), "rows");
}

TEST(ApplicationHttp, ANullClientIsRefusedAndAReplacedOnesRequestsEndWithAnError) {
  Application app(ApplicationSettings{});
  TestSupport::LogCapture log(app.GetLogger());
  app.SetHttpClient(std::make_unique<Engine::ScriptedHttpClient>());
  auto& first = app.Http();
  app.SetHttpClient(nullptr);
  EXPECT_EQ(&app.Http(), &first);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"SetHttpClient: a null client is refused; the current one stays"});
  const auto request = app.Http().Get({"http://127.0.0.1/t", 5});
  // Replacing the client ends its open request at once, with no Step in between.
  app.SetHttpClient(std::make_unique<Engine::ScriptedHttpClient>());
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->HasError());
}

TEST(ApplicationHttp, AFetchFromARealServerCompletesWithinFramesAndOutlivesTheApplication) {
  TestSupport::TestHttpServer server;
  server.Route("/Buildings.tsv", {.ContentType = "text/tab-separated-values; charset=utf-8", .Body = "id\nmill\n"});
  server.Route("/slow.tsv", {.Body = "late", .DelayMs = 3000});
  // Declared outside the block so that the request is still held after the application is gone.
  std::shared_ptr<Engine::HttpRequest> slow;
  {
    Application app(ApplicationSettings{});
    const auto request = app.Http().Get({server.Url("/Buildings.tsv"), 5});
    slow = app.Http().Get({server.Url("/slow.tsv"), 5});
    // Each turn sleeps at least 1 ms, so the loop allows at least 2 seconds before giving up.
    for (int frame = 0; frame < 2000 && !request->IsDone(); ++frame) {
      app.Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Text(), "id\nmill\n") << request->Error();
    EXPECT_FALSE(slow->IsDone());
  }
  EXPECT_TRUE(slow->IsDone());
  EXPECT_TRUE(slow->HasError());
}

}  // namespace ApplicationHttpTests
