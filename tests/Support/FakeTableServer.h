#pragma once
// A scripted HttpClient for table tests: each address answers what the test put there, after
// a number of polls (frames), and every request is recorded. Nothing touches a network.
//
//   auto server = std::make_unique<TestSupport::FakeTableServer>();
//   TestSupport::FakeTableServer& tables = *server;
//   tables.Answer("http://127.0.0.1:8765/Units.tsv", FakeResponse::Ok("text/tab-separated-values", "a\tb"));
//   app.SetHttpClient(std::move(server));
//
// An address with no answer fails with "Connection refused: <url>".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Net/HttpClient.h"
#include "Quillfern/Helpers/Extensions/ExtensionsString.h"

namespace TestSupport {

struct FakeResponse {
  std::string ContentType;
  std::string Body;
  // Non-empty: the request fails with this text instead.
  std::string Error;
  long Status = 200;
  // Polls before the request is done; 1 answers at the first frame after it was made.
  int Polls = 1;

  static FakeResponse Ok(std::string contentType, std::string body, int polls = 1) {
    FakeResponse response;
    response.ContentType = std::move(contentType);
    response.Body = std::move(body);
    response.Polls = polls;
    return response;
  }
  static FakeResponse Fail(std::string error, long status = 0) {
    FakeResponse response;
    response.Error = std::move(error);
    response.Status = status;
    return response;
  }
};

class FakeTableServer final : public Engine::HttpClient {
 public:
  void Answer(std::string url, FakeResponse response) { answers[std::move(url)] = std::move(response); }

  std::shared_ptr<Engine::HttpRequest> Get(const Engine::HttpGet& get) override {
    gets.push_back(get);
    const auto found = answers.find(get.Url);
    FakeResponse response =
        found != answers.end() ? found->second : FakeResponse::Fail("Connection refused: " + get.Url);
    auto request = std::make_shared<Request>(get.Url, std::move(response));
    running.push_back(request);
    return request;
  }

  void Poll() override {
    for (const std::weak_ptr<Request>& weak : running) {
      if (const auto request = weak.lock()) request->Tick();
    }
    std::erase_if(running, [](const std::weak_ptr<Request>& weak) { return weak.expired(); });
  }

  const std::vector<Engine::HttpGet>& Gets() const { return gets; }

 private:
  class Request final : public Engine::HttpRequest {
   public:
    Request(std::string address, FakeResponse answer) : HttpRequest(std::move(address)), response(std::move(answer)) {}
    void Tick() {
      if (response.Polls > 0) --response.Polls;
    }
    bool IsDone() const override { return response.Polls <= 0; }
    bool HasError() const override { return IsDone() && !response.Error.empty(); }
    const std::string& Error() const override { return response.Error; }
    long StatusCode() const override { return IsDone() ? response.Status : 0; }
    const std::string& Text() const override { return IsDone() ? response.Body : empty; }
    std::string Header(std::string_view name) const override {
      using Quillfern::Helpers::Extensions::ExtensionsString;
      return IsDone() && ExtensionsString::EqualsIgnoreCase(name, "Content-Type") ? response.ContentType
                                                                                  : std::string();
    }

   private:
    FakeResponse response;
    std::string empty;
  };

  std::map<std::string, FakeResponse, std::less<>> answers;
  std::vector<std::weak_ptr<Request>> running;
  std::vector<Engine::HttpGet> gets;
};

}  // namespace TestSupport
