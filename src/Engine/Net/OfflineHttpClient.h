#pragma once
// The client of a run that has no network: every request is done at once with the error
// "No HTTP client in this run". The application starts with it until one is set.

#include "Engine/Net/HttpClient.h"

namespace Engine {

class OfflineHttpClient final : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> Get(const HttpGet& get) override;
  void Poll() override {}
};

}  // namespace Engine
