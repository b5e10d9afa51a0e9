#pragma once
// HttpClient over libcurl's multi interface. Get() checks the address and adds a transfer;
// Poll() runs curl_multi_perform once (it never waits) and completes the transfers that
// ended. Everything happens on the thread that owns the client.
//
// What a transfer may do:
//   - http and https only, redirects included (at most 5 redirects, each one checked again);
//   - LoopbackOnly: the URL must name 127.0.0.0/8, [::1] or localhost, and every socket the
//     transfer opens (redirects and proxies too) must go to one of those; anything else fails
//     at once, or on the refused connection, with a clear error. Proxies from the environment
//     are not used then, as they would carry the request off the machine;
//   - TimeoutSeconds bounds the whole transfer and the connection; without it the connection
//     alone is bounded (ConnectTimeoutSeconds);
//   - a final status other than 2xx is an error that reads as the server's status line
//     ("HTTP/1.1 404 Not Found"); the body stays readable;
//   - the body stops at HttpClient::MaxBodyBytes: a declared size over it is refused before the
//     body comes, and a chunked body is cut off as soon as it passes the cap.
// Error texts end with the address: "Connection refused: http://127.0.0.1:1/x".
//
// Dropping a request cancels its transfer at the next Poll. Destroying the client completes
// the requests still running with an error, so a request that outlives its client reads done.

#include <memory>
#include <string>

#include "Engine/Net/HttpClient.h"

namespace Engine {

class CurlHttpClient final : public HttpClient {
 public:
  // Without a TimeoutSeconds, how long the connection may take.
  static constexpr int ConnectTimeoutSeconds = 30;
  static constexpr long MaxRedirects = 5;

  explicit CurlHttpClient(AddressPolicy policy);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<HttpRequest> Get(const HttpGet& get) override;
  void Poll() override;

  AddressPolicy Policy() const { return policy; }
  // Transfers added and not yet completed or cancelled.
  std::size_t ActiveTransfers() const;

  // Whether a URL's host may be reached under LoopbackOnly: 127.0.0.0/8, [::1] or localhost.
  // The scheme is not checked here.
  static bool IsLoopbackUrl(const std::string& url);

 private:
  struct Transfer;
  struct State;

  void Finish(Transfer& transfer, int result);

  AddressPolicy policy;
  std::unique_ptr<State> state;
};

}  // namespace Engine
