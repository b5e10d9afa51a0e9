/*
 * Plays scripted answers back through real pending requests. Get copies the URL's answer and
 * either delivers it at once or parks it in the waiting list, which Poll counts down. That list
 * holds weak pointers, so a request lives only as long as its caller keeps it, and dropping it
 * cancels the answer. Scripted answers and the missing-answer failure alike end in Deliver, which
 * decides between success and error.
 */
#include "Engine/Net/ScriptedHttpClient.h"

#include <algorithm>

namespace Engine {

ScriptedHttpResponse ScriptedHttpResponse::Ok(std::string body, std::string contentType) {
  ScriptedHttpResponse response;
  response.Body = std::move(body);
  if (!contentType.empty()) response.Headers.emplace_back("Content-Type", std::move(contentType));
  return response;
}

ScriptedHttpResponse ScriptedHttpResponse::WithStatus(long status, std::string body) {
  ScriptedHttpResponse response;
  response.Status = status;
  response.Body = std::move(body);
  return response;
}

ScriptedHttpResponse ScriptedHttpResponse::Failure(std::string error) {
  ScriptedHttpResponse response;
  // The default of 200 would make a request that got no answer report a success status.
  response.Status = 0;
  response.Error = std::move(error);
  return response;
}

ScriptedHttpClient::~ScriptedHttpClient() {
  // No Poll can come after this, so a request still held by its caller would otherwise stay
  // pending forever.
  for (const Waiting& entry : waiting) {
    if (auto request = entry.Request.lock()) {
      request->Fail("The request was cancelled as the HTTP client shut down: " + request->Url());
    }
  }
}

void ScriptedHttpClient::Answer(const std::string& url, ScriptedHttpResponse response) {
  answers.insert_or_assign(url, std::move(response));
}

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(const HttpGet& get) {
  requests.push_back(get);
  auto request = std::make_shared<PendingHttpRequest>(get.Url);
  const auto answer = answers.find(get.Url);
  ScriptedHttpResponse response =
      answer != answers.end() ? answer->second : ScriptedHttpResponse::Failure("No answer is scripted for " + get.Url);
  if (response.AfterPolls <= 0) {
    Deliver(*request, std::move(response));
  } else {
    const int pollsLeft = response.AfterPolls;
    waiting.push_back({request, std::move(response), pollsLeft});
  }
  return request;
}

void ScriptedHttpClient::Poll() {
  ++polls;
  std::erase_if(waiting, [](const Waiting& entry) { return entry.Request.expired(); });
  for (Waiting& entry : waiting) {
    // With AfterPolls 3 the count goes 2, 1, 0 and the answer arrives on the third Poll after Get;
    // with 1 it arrives on the first.
    if (--entry.PollsLeft > 0) continue;
    if (auto request = entry.Request.lock()) Deliver(*request, std::move(entry.Response));
  }
  // Delivered entries go only now, as erasing them inside the loop would invalidate its iterators.
  std::erase_if(waiting, [](const Waiting& entry) { return entry.PollsLeft <= 0; });
}

std::size_t ScriptedHttpClient::Pending() const {
  return static_cast<std::size_t>(
      std::count_if(waiting.begin(), waiting.end(), [](const Waiting& entry) { return !entry.Request.expired(); }));
}

void ScriptedHttpClient::Deliver(PendingHttpRequest& request, ScriptedHttpResponse response) {
  // Checked first, so an answer with an error text fails even if its status is 200.
  if (!response.Error.empty()) {
    request.Fail(std::move(response.Error), response.Status);
    return;
  }
  if (response.Body.size() > MaxBodyBytes) {
    request.Fail("The body is larger than " + std::to_string(MaxBodyBytes / (1024 * 1024)) + " MiB: " + request.Url(),
                 response.Status);
    return;
  }
  std::string error;
  // 200 and 299 pass, 199 and 300 do not; the headers and body are handed over either way.
  if (response.Status < 200 || response.Status >= 300) error = HttpStatusText(response.Status);
  request.Complete(response.Status, std::move(response.Headers), std::move(response.Body), std::move(error));
}

}  // namespace Engine
