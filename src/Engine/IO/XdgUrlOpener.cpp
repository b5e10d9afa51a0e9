/*
 * Checks an address, then starts xdg-open with it as a single argument and leaves a detached
 * thread to reap the child. Failures end as log warnings; the caller gets no result.
 */
#include "Engine/IO/XdgUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "Engine/Log/Logger.h"

extern char** environ;

namespace Engine::IO {

bool XdgUrlOpener::IsOpenable(std::string_view url) {
  constexpr std::string_view http = "http://";
  constexpr std::string_view https = "https://";
  std::string_view rest;
  if (url.starts_with(https)) {
    rest = url.substr(https.size());
  } else if (url.starts_with(http)) {
    rest = url.substr(http.size());
  } else {
    return false;
  }
  if (rest.empty() || url.size() > 2048) return false;
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared unsigned, since UTF-8 bytes from 0x80 up could be negative as char and count as
    // blanks.
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void XdgUrlOpener::Open(std::string_view url) {
  if (!IsOpenable(url)) {
    logger.LogWarning("Not opening \"" + std::string(url) + "\": only http and https addresses are opened");
    return;
  }
  std::string program = "xdg-open";
  std::string address(url);
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so errno is not consulted.
  const int failed = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (failed != 0) {
    logger.LogWarning("Cannot open " + address + ": xdg-open: " + std::strerror(failed));
    return;
  }
  logger.Log("Opening " + address);
  // child is captured by value because Open returns before the wait ends; a wait interrupted by a
  // signal is retried.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace Engine::IO
