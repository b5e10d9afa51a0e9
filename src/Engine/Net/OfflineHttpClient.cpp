/*
 * Answers a Get with a new request that is finished and failed from the moment it is made, so
 * callers take their ordinary error path at the first look and need no Poll.
 */
#include "Engine/Net/OfflineHttpClient.h"

namespace Engine {

namespace {

class RefusedRequest final : public HttpRequest {
 public:
  explicit RefusedRequest(std::string address) : HttpRequest(std::move(address)) {}
  bool IsDone() const override { return true; }
  bool HasError() const override { return true; }
  const std::string& Error() const override { return error; }
  long StatusCode() const override { return 0; }
  const std::string& Text() const override { return text; }
  std::string Header(std::string_view) const override { return {}; }

 private:
  std::string error = "No HTTP client in this run";
  // Stays empty; Text() returns a reference, so it needs a string that lives as long as the
  // request.
  std::string text;
};

}  // namespace

std::shared_ptr<HttpRequest> OfflineHttpClient::Get(const HttpGet& get) {
  return std::make_shared<RefusedRequest>(get.Url);
}

}  // namespace Engine
