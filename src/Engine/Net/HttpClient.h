#pragma once
// HTTP GET for the game's tables, behind one interface so tests can answer without a network.
// Nothing here blocks a frame: Get starts a transfer and returns at once; the application's
// frame loop calls Poll() once per frame (at the start of the frame), which advances every
// transfer and completes the finished ones; the caller then sees IsDone() on its request.
//
//   std::shared_ptr<HttpRequest> request = app.Http().Get({url, timeoutSeconds});
//   ... next frames: if (request->IsDone()) { if (request->HasError()) ... request->Text() ... }
//
// A request that fails (no connection, a time-out, an HTTP status of 400 or more or a 3xx
// that was not followed, a body over MaxBodyBytes, an address outside the client's
// AddressPolicy) is done with HasError() and an Error() text a person can read, such as
// "HTTP/1.1 404 Not Found" or "Connection refused: http://127.0.0.1:1/x". Dropping the last shared_ptr of a request that is
// still running cancels it; a request that outlives its client reads done with an error.
// Engine::CurlHttpClient is the real client, Engine::ScriptedHttpClient the one for tests.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

struct HttpGet {
  std::string Url;
  // Whole transfer, connection included; 0 or less waits as long as the server takes.
  int TimeoutSeconds = 5;
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;

  virtual bool IsDone() const = 0;
  // Done and failed; Error() says why.
  virtual bool HasError() const = 0;
  virtual const std::string& Error() const = 0;
  // The response's status (0 before an answer or without one).
  virtual long StatusCode() const = 0;
  // The body; complete once IsDone() without an error.
  virtual const std::string& Text() const = 0;
  // A response header's value as the server sent it (name compared ignoring case); empty when
  // absent. ContentType() is Header("Content-Type").
  virtual std::string Header(std::string_view name) const = 0;
  std::string ContentType() const { return Header("Content-Type"); }
  const std::string& Url() const { return url; }

 protected:
  explicit HttpRequest(std::string requestUrl) : url(std::move(requestUrl)) {}

 private:
  std::string url;
};

// Which addresses a client may reach: tests and headless runs never leave this machine.
enum class AddressPolicy { LoopbackOnly, Any };

class HttpClient {
 public:
  // A table is a few hundred KiB at most; a bigger body is not one of ours (a chunked body is
  // cut off as it arrives, not after).
  static constexpr std::size_t MaxBodyBytes = 4u * 1024u * 1024u;

  virtual ~HttpClient() = default;
  virtual std::shared_ptr<HttpRequest> Get(const HttpGet& get) = 0;
  // Called once per frame by the frame loop.
  virtual void Poll() = 0;
};

}  // namespace Engine
