/*
 * Turns the command line into options, runs the table server on threads of its own and holds the
 * main thread until SIGINT or SIGTERM arrives.
 */
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "TableServer.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const Mergecamp::TableServerCommandLine command = Mergecamp::ParseTableServerCommandLine(arguments);
  if (command.Exit) {
    std::fputs(command.Output.c_str(), stdout);
    if (!command.Error.empty()) std::fprintf(stderr, "%s\n", command.Error.c_str());
    return command.ExitCode;
  }
  // Blocked before the server's threads start, so they inherit it and Ctrl-C reaches sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Mergecamp::TableServer server(command.Options);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "table-server: error: %s\n", error.c_str());
    return 1;
  }
  std::printf("Serving %s at %s (Ctrl-C stops)\n", command.Options.Folder.c_str(), server.Url().c_str());
  // Standard output is fully buffered when it goes to a pipe, so without this a program waiting
  // for the address would not see it yet.
  std::fflush(stdout);
  int signal = 0;
  // Takes the blocked signal as a plain return value, so Stop runs in ordinary code and not in a
  // signal handler.
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("Stopped.\n");
  return 0;
}
