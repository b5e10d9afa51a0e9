/*
 * Checks that ScriptedHttpClient can stand in for the real client without any network. Answer sets
 * the reply for an address, Get ties a request to the reply set at that moment, and Poll counts
 * down until the request is done. Errors, statuses and the body cap must read as they do from
 * CurlHttpClient, so code tested with scripted answers behaves the same with real ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Net/ScriptedHttpClient.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ScriptedHttpClientTests {

using Engine::HttpClient;
using Engine::ScriptedHttpClient;
using Engine::ScriptedHttpResponse;

constexpr const char* Url = "http://127.0.0.1:8765/Buildings.tsv";

TEST(ScriptedHttpClient, AnswersArriveAfterTheirPollsAndRequestsAreRecorded) {
  ScriptedHttpClient client;
  ScriptedHttpResponse answer = ScriptedHttpResponse::Ok("id\tname\n", "text/tab-separated-values; charset=utf-8");
  // With 3 the request stays open after polls 1 and 2, is done after poll 3 and remains done after
  // poll 4.
  answer.AfterPolls = 3;
  client.Answer(Url, answer);
  const auto request = client.Get({Url, 7});
  std::vector<bool> doneAfterPoll;
  for (int poll = 0; poll < 4; ++poll) {
    client.Poll();
    doneAfterPoll.push_back(request->IsDone());
  }
  EXPECT_EQ(doneAfterPoll, (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(request->HasError());
  EXPECT_EQ(request->StatusCode(), 200);
  EXPECT_EQ(request->Text(), "id\tname\n");
  EXPECT_EQ(request->ContentType(), "text/tab-separated-values; charset=utf-8");
  EXPECT_EQ(request->Header("content-TYPE"), "text/tab-separated-values; charset=utf-8");
  // Stops the test before the list is indexed if nothing was recorded.
  ASSERT_EQ(client.Requests().size(), 1u);
  EXPECT_EQ(client.Requests()[0].Url, Url);
  EXPECT_EQ(client.Requests()[0].TimeoutSeconds, 7);
  EXPECT_EQ(client.Pending(), 0u);
}

TEST(ScriptedHttpClient, AnswersReadAsTheRealClientsDo) {
  struct Case {
    std::string Name;
    ScriptedHttpResponse Response;
    bool Fails;
    std::string Error;
    long Status;
  };
  ScriptedHttpResponse atOnce = ScriptedHttpResponse::Ok("now");
  // With 0 polls the answer is already there when Get returns.
  atOnce.AfterPolls = 0;
  // A scripted 302 is not followed but reported as a failure. A body over the cap fails although
  // its status stays 200, while a connection failure has no status and reads 0.
  const std::vector<Case> cases = {
      {"ok", ScriptedHttpResponse::Ok("a,b", "text/csv"), false, "", 200},
      {"404", ScriptedHttpResponse::WithStatus(404, "missing"), true, "HTTP/1.1 404 Not Found", 404},
      {"500", ScriptedHttpResponse::WithStatus(500), true, "HTTP/1.1 500 Internal Server Error", 500},
      {"unknown status", ScriptedHttpResponse::WithStatus(599), true, "HTTP/1.1 599", 599},
      {"redirect", ScriptedHttpResponse::WithStatus(302), true, "HTTP/1.1 302 Found", 302},
      {"failure", ScriptedHttpResponse::Failure("Connection refused: x"), true, "Connection refused: x", 0},
      {"over the cap", ScriptedHttpResponse::Ok(std::string(HttpClient::MaxBodyBytes + 1, 'x')), true,
       std::string("The body is larger than 4 MiB: ") + Url, 200},
      {"at the cap", ScriptedHttpResponse::Ok(std::string(HttpClient::MaxBodyBytes, 'x')), false, "", 200},
      {"at once", atOnce, false, "", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScriptedHttpClient client;
    client.Answer(Url, c.Response);
    const auto request = client.Get({Url, 5});
    // Answers made by the helpers need one poll, so they must still be open before it.
    if (c.Response.AfterPolls > 0) {
      EXPECT_FALSE(request->IsDone());
      client.Poll();
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->HasError(), c.Fails);
    EXPECT_EQ(request->Error(), c.Error);
    EXPECT_EQ(request->StatusCode(), c.Status);
    if (!c.Fails) {
      EXPECT_EQ(request->Text(), c.Response.Body);
    }
  }
}

TEST(ScriptedHttpClient, AnUnscriptedUrlFailsAndALaterAnswerServesOnlyLaterRequests) {
  ScriptedHttpClient client;
  const auto first = client.Get({Url, 5});
  client.Answer(Url, ScriptedHttpResponse::Ok("v1"));
  const auto second = client.Get({Url, 5});
  client.Answer(Url, ScriptedHttpResponse::Ok("v2"));
  client.Poll();
  // The first request was made before any answer was set. It fails even though one was added
  // before the poll, and likewise the second keeps "v1" after "v2" replaced it.
  EXPECT_EQ(first->Error(), std::string("No answer is scripted for ") + Url);
  EXPECT_EQ(second->Text(), "v1");
  const auto third = client.Get({Url, 5});
  client.Poll();
  EXPECT_EQ(third->Text(), "v2");
  EXPECT_EQ(client.Requests().size(), 3u);
  EXPECT_EQ(client.PollCount(), 2u);
}

TEST(ScriptedHttpClient, DroppedRequestsAreForgottenAndHeldOnesFailWhenTheClientGoes) {
  auto client = std::make_unique<ScriptedHttpClient>();
  ScriptedHttpResponse slow = ScriptedHttpResponse::Ok("late");
  // A count far above the polls made here keeps both requests open until they are dropped or the
  // client goes.
  slow.AfterPolls = 100;
  client->Answer(Url, slow);
  auto dropped = client->Get({Url, 5});
  const auto held = client->Get({Url, 5});
  EXPECT_EQ(client->Pending(), 2u);
  dropped.reset();
  // The dropped request is removed during the poll, while the one still held stays pending.
  client->Poll();
  EXPECT_EQ(client->Pending(), 1u);
  client.reset();
  // Destroying the client finishes the held request with the same message the real client gives.
  EXPECT_TRUE(held->IsDone());
  EXPECT_EQ(held->Error(), std::string("The request was cancelled as the HTTP client shut down: ") + Url);
}

}  // namespace ScriptedHttpClientTests
