/*
 * Runs CurlHttpClient against small local servers and checks what a finished request reports:
 * text, headers, status and error. Get starts a transfer or fails it on the spot, and repeated
 * Poll calls carry it to its end, so nearly every test goes through Fetch, which does both.
 * TestHttpServer answers by route, while RawReplyServer sends fixed bytes for replies a proper
 * server would not give. The remaining tests cover the address policy, the body cap, timeouts,
 * cancelling and the client's shutdown.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Net/CurlHttpClient.h"
#include "Support/TestHttpServer.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace CurlHttpClientTests {

using Engine::AddressPolicy;
using Engine::CurlHttpClient;
using Engine::HttpClient;
using Engine::HttpRequest;
using TestSupport::TestHttpServer;
using TestSupport::TestRoute;
using Clock = std::chrono::steady_clock;

constexpr std::size_t MiB = 1024 * 1024;

// Polls as the frame loop would (a frame every few milliseconds) until the request is done.
void PollUntilDone(HttpClient& client, const HttpRequest& request, std::chrono::seconds limit = std::chrono::seconds(10)) {
  // A steady clock keeps the limit right even if the system time is changed during a test.
  // Reaching the limit is not reported here, so callers must check IsDone themselves.
  const auto deadline = Clock::now() + limit;
  while (!request.IsDone() && Clock::now() < deadline) {
    client.Poll();
    // The second check skips the sleep when this poll finished the request.
    if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Starts one request and polls it to its end. The timeout goes to the client only; polling stops
// after PollUntilDone's own ten seconds even when a longer timeout is passed. A request still open
// then fails the expectation but is returned all the same, so the caller's checks run too.
std::shared_ptr<HttpRequest> Fetch(CurlHttpClient& client, const std::string& url, int timeoutSeconds = 5) {
  auto request = client.Get({url, timeoutSeconds});
  PollUntilDone(client, *request);
  EXPECT_TRUE(request->IsDone()) << url;
  return request;
}

TEST(CurlHttpClient, ServesEachContentTypeAsSent) {
  struct Case {
    std::string ContentType;
    std::string Body;
  };
  // The binary body is built with an explicit length of 4 because it starts with a zero byte,
  // which would otherwise end the string before its first character.
  const std::vector<Case> cases = {
      {"text/tab-separated-values; charset=utf-8", "id\tname\nmill\tMill\n"},
      {"text/tab-separated-values", "a\tb\r\n"},
      {"text/csv", "id,name\nmill,Mill"},
      {"text/plain", "plain words"},
      {"application/octet-stream", std::string("\0\x01\xff\xfe", 4)},
  };
  TestHttpServer server;
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string path = "/t" + std::to_string(i);
    server.Route(path, {.ContentType = cases[i].ContentType, .Body = cases[i].Body});
    const auto request = Fetch(client, server.Url(path));
    SCOPED_TRACE(cases[i].ContentType);
    EXPECT_FALSE(request->HasError()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
    EXPECT_EQ(request->Text(), cases[i].Body);
    EXPECT_EQ(request->ContentType(), cases[i].ContentType);
    EXPECT_EQ(request->Url(), server.Url(path));
  }
  // Finished transfers must leave the client even while their requests were held by the caller.
  EXPECT_EQ(client.ActiveTransfers(), 0u);

  // The raw reply has no Content-Type header, and its declared length of 14 matches the body
  // exactly. A missing type is not an error; it reads as an empty string.
  TestSupport::RawReplyServer untyped("HTTP/1.1 200 OK\r\nContent-Length: 14\r\n\r\nno type at all");
  const auto request = Fetch(client, untyped.Url("/t"));
  EXPECT_FALSE(request->HasError()) << request->Error();
  EXPECT_EQ(request->Text(), "no type at all");
  EXPECT_EQ(request->ContentType(), "");
}

TEST(CurlHttpClient, HeadersAreFoundIgnoringCaseAndAbsentOnesAreEmpty) {
  TestHttpServer server;
  // The value is sent with a space on both sides and must be read back as "42", so surrounding
  // blanks are not part of a header's value.
  server.Route("/h", {.ContentType = "text/csv", .Body = "x", .Headers = {{"X-Sheet-Revision", " 42 "}}});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  const auto request = Fetch(client, server.Url("/h"));
  EXPECT_EQ(request->Header("x-sheet-revision"), "42");
  EXPECT_EQ(request->Header("CONTENT-TYPE"), "text/csv");
  EXPECT_EQ(request->Header("X-Missing"), "");
}

// A status such as 404 is a failure even though the transfer itself succeeded. The error is the
// status line, while the code and the body stay readable, so a caller can still show what the
// server said.
TEST(CurlHttpClient, AnErrorStatusFailsWithTheStatusLineAndKeepsTheBody) {
  struct Case {
    int Status;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {404, "HTTP/1.1 404 Not Found"},
      {500, "HTTP/1.1 500 Internal Server Error"},
      {503, "HTTP/1.1 503 Service Unavailable"},
  };
  TestHttpServer server;
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  for (const Case& c : cases) {
    const std::string path = "/s" + std::to_string(c.Status);
    server.Route(path, {.Status = c.Status, .Body = "the server's words"});
    const auto request = Fetch(client, server.Url(path));
    EXPECT_TRUE(request->HasError()) << c.Status;
    EXPECT_EQ(request->Error(), c.Error);
    EXPECT_EQ(request->StatusCode(), c.Status);
    EXPECT_EQ(request->Text(), "the server's words");
  }
  // A path the server has no route for is its own 404.
  const auto missing = Fetch(client, server.Url("/nothing-here"));
  EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
  // A status line without its reason phrase gets the usual one; an unknown code stays bare.
  TestSupport::RawReplyServer bare("HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(Fetch(client, bare.Url("/x"))->Error(), "HTTP/1.1 404 Not Found");
  TestSupport::RawReplyServer unknown("HTTP/1.1 599\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(Fetch(client, unknown.Url("/x"))->Error(), "HTTP/1.1 599");
}

// A port nobody listens on makes the connection fail before any HTTP is spoken, which is why the
// status code stays 0 and the error carries the address instead of a status line.
TEST(CurlHttpClient, ARefusedConnectionSaysSoWithTheAddress) {
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  const std::string url = "http://127.0.0.1:" + std::to_string(TestSupport::UnusedLoopbackPort()) + "/x";
  const auto request = Fetch(client, url);
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->Error(), "Connection refused: " + url);
  EXPECT_EQ(request->StatusCode(), 0);
}

TEST(CurlHttpClient, ASlowServerTimesOutAfterTheTimeoutAndPollsNeverWait) {
  TestHttpServer server;
  server.Route("/slow", {.Body = "late", .DelayMs = 4000});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  const auto start = Clock::now();
  // The timeout is 1 second and the answer takes 4, so the request can only end by timing out. The
  // loop's own limit of 5 seconds keeps a client that ignores the timeout from hanging the test.
  auto request = client.Get({server.Url("/slow"), 1});
  auto longestPoll = Clock::duration::zero();
  while (!request->IsDone() && Clock::now() - start < std::chrono::seconds(5)) {
    const auto before = Clock::now();
    client.Poll();
    // Only the call to Poll is measured; the sleep that follows is left out.
    longestPoll = std::max(longestPoll, Clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto elapsed = Clock::now() - start;
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->HasError());
  EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
  EXPECT_NE(request->Error().find(server.Url("/slow")), std::string::npos) << request->Error();
  // The lower bound sits a little under the 1 second timeout to allow for timer rounding. The
  // upper bound stays below the 4 second delay, so an end brought about by the late answer cannot
  // pass.
  EXPECT_GE(elapsed, std::chrono::milliseconds(900));
  EXPECT_LT(elapsed, std::chrono::milliseconds(3000));
  // A frame is never held up by the transfer.
  EXPECT_LT(longestPoll, std::chrono::milliseconds(250));
}

TEST(CurlHttpClient, BodiesStopAtTheCap) {
  struct Case {
    std::string Name;
    TestRoute Route;
    bool Fails;
  };
  // One byte past the cap is the smallest body that must be refused. This one is sent with its
  // size declared, while the chunked cases carry no total, so there the client has to count bytes
  // as they arrive.
  const std::string declaredOver(HttpClient::MaxBodyBytes + 1, 'a');
  const std::vector<Case> cases = {
      {"declared size over the cap", {.ContentType = "text/csv", .Body = declaredOver}, true},
      {"chunked, exactly the cap",
       {.ContentType = "text/csv", .Body = "0123456789abcdef", .Chunked = true, .ChunkedBytes = HttpClient::MaxBodyBytes},
       false},
      {"chunked, one byte over the cap",
       {.ContentType = "text/csv", .Body = "0123456789abcdef", .Chunked = true,
        .ChunkedBytes = HttpClient::MaxBodyBytes + 1},
       true},
  };
  TestHttpServer server;
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Name);
    const std::string path = "/cap" + std::to_string(i);
    server.Route(path, cases[i].Route);
    const auto request = Fetch(client, server.Url(path));
    EXPECT_EQ(request->HasError(), cases[i].Fails) << request->Error();
    if (cases[i].Fails) {
      EXPECT_EQ(request->Error(), "The body is larger than 4 MiB: " + server.Url(path));
      // A refused body leaves no partial text behind, so a caller cannot mistake its first 4 MiB
      // for the whole.
      EXPECT_TRUE(request->Text().empty());
    } else {
      EXPECT_EQ(request->Text().size(), HttpClient::MaxBodyBytes);
    }
  }
}

TEST(CurlHttpClient, AnEndlessChunkedBodyIsCutOffAsItArrives) {
  // 256 MiB, sent slowly enough that only a cut-off ends it within the test's time.
  constexpr std::size_t Endless = 256 * MiB;
  TestHttpServer server;
  server.Route("/endless", {.ContentType = "text/tab-separated-values",
                            .Body = "a\tb\n",
                            .Chunked = true,
                            .ChunkBytes = 256 * 1024,
                            .ChunkedBytes = Endless,
                            .PauseMs = 2});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  // The 30 second timeout is longer than Fetch polls for, so a request that is done here was ended
  // by the cap and not by the timeout.
  const auto request = Fetch(client, server.Url("/endless"), 30);
  EXPECT_TRUE(request->HasError());
  EXPECT_EQ(request->Error(), "The body is larger than 4 MiB: " + server.Url("/endless"));
  // What the server got out: the cap and what the socket buffers held (about 16 MiB here),
  // far from the whole.
  EXPECT_LT(server.ChunkedBytesSent("/endless"), 64 * MiB);
}

TEST(CurlHttpClient, RandomBytesArriveUnchanged) {
  const std::string garbage = TestSupport::RandomBytes(300000, 7);
  TestHttpServer server;
  server.Route("/garbage.tsv", {.ContentType = "text/tab-separated-values; charset=utf-8", .Body = garbage});
  // Chunks of 4093 bytes split the 300000 bytes into 73 full chunks and a last one of 1211, so
  // chunk edges fall at uneven places in the data.
  server.Route("/garbage-chunked.tsv",
               {.ContentType = "text/tab-separated-values", .Body = garbage, .Chunked = true, .ChunkBytes = 4093});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  for (const char* path : {"/garbage.tsv", "/garbage-chunked.tsv"}) {
    const auto request = Fetch(client, server.Url(path));
    EXPECT_FALSE(request->HasError()) << path << ": " << request->Error();
    // Comparing inside EXPECT_TRUE keeps a failure from printing 300000 random bytes; the size is
    // shown instead.
    EXPECT_TRUE(request->Text() == garbage) << path << ": " << request->Text().size() << " bytes";
  }
}

TEST(CurlHttpClient, AnswersThatAreNotProperHttpFailWithoutHarm) {
  struct Case {
    std::string Name;
    std::string Reply;
  };
  // Each reply breaks HTTP at a different point. The short body declares 100 bytes and sends 5.
  // The cut-off chunk announces 10 in hexadecimal, which is 16 bytes, and sends 3. The size "zz"
  // is not a hexadecimal number at all.
  const std::vector<Case> cases = {
      {"random bytes", TestSupport::RandomBytes(2000, 3)},
      {"nothing at all", ""},
      {"a body shorter than declared", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nContent-Type: text/csv\r\n\r\nshort"},
      {"a chunked body cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
      {"a bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n"},
      {"a status line of garbage", "HTTP/1.1 abc\r\n\r\n"},
  };
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestSupport::RawReplyServer server(c.Reply);
    const auto request = Fetch(client, server.Url("/x"));
    EXPECT_TRUE(request->HasError());
    // The wording differs with the kind of damage, so only the address is required in the message.
    EXPECT_NE(request->Error().find(server.Url("/x")), std::string::npos) << request->Error();
  }
}

TEST(CurlHttpClient, RedirectsAreFollowedOnThisMachineAndRefusedOffIt) {
  TestHttpServer server;
  // The Location header holds a full address on the same server, so following it stays on this
  // machine.
  server.Route("/old", {.Status = 302, .Headers = {{"Location", server.Url("/new")}}});
  server.Route("/new", {.ContentType = "text/csv", .Body = "a,b"});
  // A documentation address (TEST-NET-1): refused before any packet is sent.
  server.Route("/away", {.Status = 302, .Headers = {{"Location", "http://192.0.2.1:9/x"}}});
  server.Route("/ftp", {.Status = 302, .Headers = {{"Location", "ftp://127.0.0.1/x"}}});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);

  const auto followed = Fetch(client, server.Url("/old"));
  EXPECT_FALSE(followed->HasError()) << followed->Error();
  EXPECT_EQ(followed->Text(), "a,b");
  EXPECT_EQ(followed->ContentType(), "text/csv");

  const auto away = Fetch(client, server.Url("/away"));
  // The policy is applied again to the redirect's target, not just to the address given to Get.
  // The message names the refused host first and ends with the address that was asked for, which
  // is the one the caller knows.
  EXPECT_EQ(away->Error(),
            "Refused to connect to 192.0.2.1: only addresses on this machine may be fetched here: " + server.Url("/away"));

  const auto ftp = Fetch(client, server.Url("/ftp"));
  EXPECT_TRUE(ftp->HasError());
  // The single hit shows that the request did reach the server and failed on the redirect to
  // another scheme.
  EXPECT_EQ(server.Hits("/ftp"), 1u);
}

// IsLoopbackUrl is static and judges the address by itself, without a client or a server. The
// decision must rest on the parsed host, since the text of an address can mention this machine
// while pointing elsewhere.
TEST(CurlHttpClient, LoopbackOnlyAcceptsOnlyAddressesOnThisMachine) {
  struct Case {
    std::string Url;
    bool Loopback;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1/", true},
      {"http://127.255.0.9:80/a", true},
      {"http://localhost:8765/Buildings.tsv", true},
      {"https://LOCALHOST/", true},
      {"http://[::1]:8765/", true},
      {"http://[::ffff:127.0.0.1]/", true},
      {"http://128.0.0.1/", false},
      {"http://10.0.0.1/", false},
      {"http://0.0.0.0/", false},
      {"http://[::]/", false},
      {"http://[2001:db8::1]/", false},
      {"http://localhost.example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.0.0.1@example.com/", false},
      {"http://example.com/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(CurlHttpClient::IsLoopbackUrl(c.Url), c.Loopback) << c.Url;
}

TEST(CurlHttpClient, RequestsItMayNotMakeFailInsideGet) {
  struct Case {
    AddressPolicy Policy;
    std::string Url;
    std::string Error;
  };
  // The scheme is checked under both policies: an ftp address on this machine gets the scheme
  // message, not the one about addresses.
  const std::vector<Case> cases = {
      {AddressPolicy::LoopbackOnly, "http://example.com/t.tsv",
       "Only addresses on this machine (127.0.0.0/8, [::1], localhost) may be fetched here: http://example.com/t.tsv"},
      {AddressPolicy::LoopbackOnly, "https://10.1.2.3/t",
       "Only addresses on this machine (127.0.0.0/8, [::1], localhost) may be fetched here: https://10.1.2.3/t"},
      {AddressPolicy::LoopbackOnly, "ftp://127.0.0.1/t", "Only http and https addresses can be fetched: ftp://127.0.0.1/t"},
      {AddressPolicy::Any, "file:///etc/passwd", "Only http and https addresses can be fetched: file:///etc/passwd"},
      {AddressPolicy::Any, "gopher://example.com/", "Only http and https addresses can be fetched: gopher://example.com/"},
      {AddressPolicy::Any, "", "Not a valid address: "},
      {AddressPolicy::Any, "no address at all", "Not a valid address: no address at all"},
  };
  for (const Case& c : cases) {
    CurlHttpClient client(c.Policy);
    const auto request = client.Get({c.Url, 5});
    // Poll is not called here, so the request must be done when Get returns, and no transfer may
    // have been started for it.
    EXPECT_TRUE(request->IsDone()) << c.Url;
    EXPECT_EQ(request->Error(), c.Error);
    EXPECT_EQ(client.ActiveTransfers(), 0u);
  }
}

TEST(CurlHttpClient, LocalhostReachesTheServerAndLoopbackIgnoresProxies) {
  TestHttpServer server;
  server.Route("/t.csv", {.ContentType = "text/csv", .Body = "x,y"});
  // A proxy off this machine would carry the request away; a loopback client does not use it.
  std::optional<std::string> saved;
  // The value is copied because setenv may invalidate the pointer getenv returned. The optional
  // tells a variable that was not set from one set to an empty value.
  if (const char* proxy = std::getenv("http_proxy")) saved = proxy;
  ::setenv("http_proxy", "http://192.0.2.1:3128", 1);
  // The client is created and used while the proxy variable is set, so a client that obeyed it
  // would fail this fetch.
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  const auto request = Fetch(client, "http://localhost:" + std::to_string(server.Port()) + "/t.csv");
  // The environment belongs to the whole process, so it is put back before the results are checked
  // and later tests see it as it was.
  if (saved) {
    ::setenv("http_proxy", saved->c_str(), 1);
  } else {
    ::unsetenv("http_proxy");
  }
  EXPECT_FALSE(request->HasError()) << request->Error();
  EXPECT_EQ(request->Text(), "x,y");
}

TEST(CurlHttpClient, ADroppedRequestIsCancelledAtTheNextPoll) {
  TestHttpServer server;
  server.Route("/slow", {.Body = "late", .DelayMs = 3000});
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  auto request = client.Get({server.Url("/slow"), 5});
  client.Poll();
  EXPECT_EQ(client.ActiveTransfers(), 1u);
  // This was the caller's only hold on the request. The count falls to 0 at the next poll, so the
  // client must not keep a dropped request going by itself.
  request.reset();
  client.Poll();
  EXPECT_EQ(client.ActiveTransfers(), 0u);
}

TEST(CurlHttpClient, RequestsOutlivingTheClientReadDoneWithAnError) {
  TestHttpServer server;
  server.Route("/slow", {.Body = "late", .DelayMs = 3000});
  std::shared_ptr<HttpRequest> request;
  {
    CurlHttpClient client(AddressPolicy::LoopbackOnly);
    request = client.Get({server.Url("/slow"), 5});
    // One poll gets the transfer under way, so the client is destroyed with work in progress.
    client.Poll();
  }
  // Nothing can poll this request any more, so the client's destructor has to finish it; otherwise
  // a caller waiting for IsDone would wait forever.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "The request was cancelled as the HTTP client shut down: " + server.Url("/slow"));
}

TEST(CurlHttpClient, TransfersRunSideBySide) {
  // Four: the test server's listen queue holds five, and a connection past it waits a second.
  constexpr int Count = 4;
  TestHttpServer server;
  CurlHttpClient client(AddressPolicy::LoopbackOnly);
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < Count; ++i) {
    const std::string path = "/r" + std::to_string(i);
    server.Route(path, {.ContentType = "text/csv", .Body = std::to_string(i), .DelayMs = 300});
    requests.push_back(client.Get({server.Url(path), 5}));
  }
  // One after another, four answers of 300 ms would need about 1200 ms, well over the 900 ms limit
  // below. Side by side they need little more than 300 ms.
  const auto start = Clock::now();
  // Poll serves the whole client, so waiting for the first request moves the others along too.
  for (const auto& request : requests) PollUntilDone(client, *request);
  // Answers that each take 0.3 s arrive together, not one after another.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));
  // Each body is its own index, which shows that parallel answers are not mixed up between
  // requests.
  for (int i = 0; i < Count; ++i) EXPECT_EQ(requests[static_cast<std::size_t>(i)]->Text(), std::to_string(i));
}

}  // namespace CurlHttpClientTests
