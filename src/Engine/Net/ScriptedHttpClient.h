#pragma once
// An HttpClient for tests: it answers from a script instead of a network. Each URL gets a
// scripted answer (status, headers, body or a failure) that arrives after a number of polls,
// as a real transfer arrives some frames later; every request is recorded with its time-out.
//
//   Engine::ScriptedHttpClient& http = ...;  // app.SetHttpClient(std::make_unique<...>())
//   http.Answer("http://127.0.0.1/Buildings.tsv", ScriptedHttpResponse::Ok("id\tname\n", "text/csv"));
//
// A URL without an answer fails on the first poll with "No answer is scripted for <url>".
// Answers follow the real client's rules: a status outside 2xx is an error that reads
// "HTTP/1.1 404 Not Found", a body over MaxBodyBytes fails, a dropped request is forgotten and
// a request still running when the client goes reads done with an error.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Net/HttpClient.h"
#include "Engine/Net/PendingHttpRequest.h"

namespace Engine {

struct ScriptedHttpResponse {
  long Status = 200;
  HttpHeaders Headers;
  std::string Body;
  // Not empty: the transfer fails with this text (a refused connection, a time-out), status 0.
  std::string Error;
  // Polls until the answer arrives; 0 answers inside Get.
  int AfterPolls = 1;

  // A 200 answer with this body and Content-Type (none when empty).
  static ScriptedHttpResponse Ok(std::string body, std::string contentType = {});
  static ScriptedHttpResponse WithStatus(long status, std::string body = {});
  static ScriptedHttpResponse Failure(std::string error);
};

class ScriptedHttpClient final : public HttpClient {
 public:
  ScriptedHttpClient() = default;
  ~ScriptedHttpClient() override;
  ScriptedHttpClient(const ScriptedHttpClient&) = delete;
  ScriptedHttpClient& operator=(const ScriptedHttpClient&) = delete;

  // The answer for every later request of url (an earlier request keeps the answer it got).
  void Answer(const std::string& url, ScriptedHttpResponse response);

  std::shared_ptr<HttpRequest> Get(const HttpGet& get) override;
  void Poll() override;

  // Every Get so far, in order.
  const std::vector<HttpGet>& Requests() const { return requests; }
  // Requests that have not been answered yet (dropped ones excluded).
  std::size_t Pending() const;
  std::size_t PollCount() const { return polls; }

 private:
  struct Waiting {
    std::weak_ptr<PendingHttpRequest> Request;
    ScriptedHttpResponse Response;
    int PollsLeft = 0;
  };

  static void Deliver(PendingHttpRequest& request, ScriptedHttpResponse response);

  std::map<std::string, ScriptedHttpResponse, std::less<>> answers;
  std::vector<HttpGet> requests;
  std::vector<Waiting> waiting;
  std::size_t polls = 0;
};

}  // namespace Engine
