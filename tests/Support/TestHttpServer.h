#pragma once
// Real HTTP for tests: a server on 127.0.0.1 at a port the system picks, serving the routes a
// test scripts (status, Content-Type, body, a delay, a chunked body), stopped by its
// destructor. Also a server that answers with bytes that are not HTTP at all, and a port
// where nothing listens. The server runs on threads of its own; the routes may change while
// it runs.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

struct TestRoute {
  int Status = 200;
  // Sent as the Content-Type header (empty: the server's own default, text/plain).
  std::string ContentType = "text/plain";
  std::string Body{};
  std::vector<std::pair<std::string, std::string>> Headers{};
  // Waited before anything is sent (the stop of the server cuts it short).
  int DelayMs = 0;
  // Sent in chunks of ChunkBytes, with no Content-Length; ChunkedBytes is the total, the body
  // repeated (0: the body once). With PauseMs the server waits between chunks.
  bool Chunked = false;
  std::size_t ChunkBytes = 16 * 1024;
  std::size_t ChunkedBytes = 0;
  int PauseMs = 0;
};

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // path starts with '/'. Paths without a route answer 404 with an empty body.
  void Route(const std::string& path, TestRoute route);
  int Port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;
  // Requests that reached a route.
  std::size_t Hits(const std::string& path) const;
  // Body bytes a chunked route handed to the connection before it ended or was cut off.
  std::size_t ChunkedBytesSent(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state;
};

// Accepts connections on 127.0.0.1 and answers each one with Reply, whatever was asked, then
// closes it.
class RawReplyServer {
 public:
  explicit RawReplyServer(std::string reply);
  ~RawReplyServer();
  RawReplyServer(const RawReplyServer&) = delete;
  RawReplyServer& operator=(const RawReplyServer&) = delete;

  int Port() const { return port; }
  std::string Url(std::string_view path) const;

 private:
  void Serve();

  std::string reply;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::thread thread;
};

// A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
int UnusedLoopbackPort();

// Bytes from a seeded generator: every value 0 to 255, NULs and invalid UTF-8 included.
std::string RandomBytes(std::size_t count, unsigned seed);

}  // namespace TestSupport
