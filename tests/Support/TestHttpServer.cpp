/*
 * Gives tests scripted HTTP answers and raw byte replies on loopback. An httplib server accepts on
 * a thread of its own and passes each GET to State::Handle, which copies the matching route under
 * the mutex and answers without holding it. That one mutex guards the routes, both counters and
 * the stop flag, and the condition variable lets shutdown cut short a handler that is waiting. The
 * raw server instead polls its listening socket in a single thread and looks at an atomic flag
 * between rounds.
 */
#include "Support/TestHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>

namespace TestSupport {

struct TestHttpServer::State {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::map<std::string, TestRoute> routes;
  std::map<std::string, std::size_t> hits;
  std::map<std::string, std::size_t> chunkedSent;

  // False when the server is stopping: the handler gives up.
  bool Wait(int milliseconds) {
    if (milliseconds <= 0) return true;
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value: true from the predicate means the server is
    // stopping, so a full wait gives true here and a stop gives false, at once if the flag was
    // already set.
    return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    TestRoute route;
    {
      std::lock_guard lock(mutex);
      const auto found = routes.find(request.path);
      if (found == routes.end()) {
        response.status = 404;
        return;
      }
      // Copied so the lock can go before the delay; a test may replace the route meanwhile, and
      // this request still answers with the old one.
      route = found->second;
      // Counted before the delay, so a request that the stop cuts short is still a hit.
      ++hits[request.path];
    }
    if (!Wait(route.DelayMs)) return;
    response.status = route.Status;
    for (const auto& [name, value] : route.Headers) response.set_header(name, value);
    if (!route.Chunked) {
      response.set_content(route.Body, route.ContentType);
      return;
    }
    const std::string path = request.path;
    // With ChunkedBytes 0 and an empty body the total is 0, and the provider finishes on its first
    // call.
    const std::size_t total = route.ChunkedBytes > 0 ? route.ChunkedBytes : route.Body.size();
    // httplib calls the provider after Handle has returned, so the bytes need shared ownership.
    // One 'x' replaces an empty body to keep the modulo below from dividing by zero.
    auto body = std::make_shared<std::string>(route.Body.empty() ? std::string(1, 'x') : route.Body);
    response.set_chunked_content_provider(
        route.ContentType, [this, path, total, body, route](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= total) {
            sink.done();
            return true;
          }
          // The first chunk goes out without a pause. Returning false makes httplib give up the
          // transfer.
          if (offset > 0 && !Wait(route.PauseMs)) return false;
          std::string chunk;
          const std::size_t want = std::min(route.ChunkBytes, total - offset);
          while (chunk.size() < want) {
            // The body repeats without a seam across chunks: with a 10-byte body and offset 16384,
            // copying resumes at index 4.
            const std::size_t at = (offset + chunk.size()) % body->size();
            chunk.append(*body, at, std::min(want - chunk.size(), body->size() - at));
          }
          if (!sink.write(chunk.data(), chunk.size())) return false;
          // Taken only after the write, which may block on a slow client, and so only bytes that
          // were handed over are counted.
          std::lock_guard lock(mutex);
          chunkedSent[path] += chunk.size();
          return true;
        });
  }
};

TestHttpServer::TestHttpServer() : state(std::make_unique<State>()) {
  state->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    state->Handle(request, response);
  });
  state->port = state->server.bind_to_any_port("127.0.0.1");
  if (state->port <= 0) throw std::runtime_error("TestHttpServer: cannot listen on 127.0.0.1");
  state->thread = std::thread([this] { state->server.listen_after_bind(); });
  // stop() before the accept loop runs would not reach it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!state->server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TestHttpServer::~TestHttpServer() {
  {
    // Setting the flag under the mutex keeps a handler from missing the wake-up between its check
    // of the flag and its sleep.
    std::lock_guard lock(state->mutex);
    state->stopping = true;
  }
  state->wake.notify_all();
  state->server.stop();
  if (state->thread.joinable()) state->thread.join();
}

void TestHttpServer::Route(const std::string& path, TestRoute route) {
  std::lock_guard lock(state->mutex);
  state->routes.insert_or_assign(path, std::move(route));
}

int TestHttpServer::Port() const { return state->port; }

std::string TestHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(state->port) + std::string(path);
}

std::size_t TestHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(state->mutex);
  const auto found = state->hits.find(path);
  return found == state->hits.end() ? 0 : found->second;
}

std::size_t TestHttpServer::ChunkedBytesSent(const std::string& path) const {
  std::lock_guard lock(state->mutex);
  const auto found = state->chunkedSent.find(path);
  return found == state->chunkedSent.end() ? 0 : found->second;
}

namespace {

int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("cannot open a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname below reads the choice back. The caller owns the
  // returned descriptor.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

RawReplyServer::RawReplyServer(std::string replyBytes) : reply(std::move(replyBytes)) {
  listener = ListenOnLoopback(port);
  // Started last, because Serve uses the listener without a lock.
  thread = std::thread([this] { Serve(); });
}

RawReplyServer::~RawReplyServer() {
  stopping = true;
  // Joined before the listener is closed, since the thread still polls that descriptor.
  if (thread.joinable()) thread.join();
  ::close(listener);
}

std::string RawReplyServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void RawReplyServer::Serve() {
  while (!stopping) {
    pollfd waiting{listener, POLLIN, 0};
    // The 20 ms limit bounds how long an idle server takes to notice the stop flag.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Read what the client asked (up to the blank line, or briefly), so closing does not reset
    // the connection before the client has read the reply.
    std::string asked;
    char buffer[4096];
    // At most 50 rounds of 10 ms, so a silent client delays its reply by about half a second.
    for (int rounds = 0; rounds < 50 && asked.find("\r\n\r\n") == std::string::npos; ++rounds) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 10) <= 0) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      asked.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t sent = 0;
    while (sent < reply.size()) {
      // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
      // into an error return instead of a SIGPIPE that would end the test program.
      const ssize_t put = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }
}

int UnusedLoopbackPort() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  ::close(fd);
  return port;
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

}  // namespace TestSupport
