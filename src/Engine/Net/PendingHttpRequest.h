#pragma once
// The request both clients hand out: it starts pending and is completed once, by its client,
// with a response or a failure. Callers only see the HttpRequest side.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Net/HttpClient.h"

namespace Engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class PendingHttpRequest final : public HttpRequest {
 public:
  explicit PendingHttpRequest(std::string requestUrl) : HttpRequest(std::move(requestUrl)) {}

  bool IsDone() const override { return done; }
  bool HasError() const override { return done && !error.empty(); }
  const std::string& Error() const override { return error; }
  long StatusCode() const override { return status; }
  const std::string& Text() const override { return body; }
  std::string Header(std::string_view name) const override;

  // An answer came; an error text makes it a failed one (an HTTP error status) that keeps what
  // the server said. A second completion is ignored: the first one is what callers saw.
  void Complete(long statusCode, HttpHeaders responseHeaders, std::string responseBody, std::string errorText = {});
  // No usable answer; the text says why. An empty text still fails ("Request failed").
  void Fail(std::string errorText, long statusCode = 0);

 private:
  bool done = false;
  long status = 0;
  std::string error;
  std::string body;
  HttpHeaders headers;
};

// The text an HTTP error status reads as when the server's status line is not at hand:
// "HTTP/1.1 404 Not Found", or "HTTP/1.1 599" for a code without a known reason phrase.
std::string HttpStatusText(long statusCode);

}  // namespace Engine
