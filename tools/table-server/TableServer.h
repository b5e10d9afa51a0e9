#pragma once
// The local table server: serves the files of one folder (the shipped data/tables/) over HTTP on
// 127.0.0.1 only, so a designer can point a table asset's "dataUrl" at it and fetch an edited
// sheet while the game runs, and tests can fetch real tables. Switches make it misbehave on
// purpose: answer an error status, wait past a time-out, send random bytes, or a chunked body
// far over the client's cap.
//
// GET /<Path> answers the file below the folder ("/Tycoon/Buildings.tsv") with its Content-Type
// by extension (.tsv "text/tab-separated-values; charset=utf-8", .csv "text/csv", anything
// else "text/plain"); GET / lists the files. A name with a backslash or a leading dot (so
// also ".."), and a link or a file inside a linked folder, are never served.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mergecamp {

struct TableServerOptions {
  std::filesystem::path Folder;
  static constexpr int DefaultPort = 8765;
  // 0: a port the system picks.
  int Port = DefaultPort;
  // 400 to 599: every request answers this status.
  int FailStatus = 0;
  // Waited before every answer.
  int DelayMs = 0;
  // Not 0: a file is answered with this many random bytes instead (with its Content-Type).
  std::size_t GarbageBytes = 0;
  // Not 0: a file is answered with a chunked body of this many bytes (the file repeated).
  std::size_t HugeBytes = 0;
  // Files are sent chunked (no Content-Length).
  bool Chunked = false;
  unsigned Seed = 1;
  // One line per request on stdout.
  bool LogRequests = false;
};

struct TableServerCommandLine {
  TableServerOptions Options;
  // Set: exit with ExitCode after printing Output (help) or Error (stderr).
  bool Exit = false;
  int ExitCode = 0;
  std::string Output;
  std::string Error;
};

// Reads the switches (program name excluded). The default folder is the checkout's
// data/tables.
TableServerCommandLine ParseTableServerCommandLine(const std::vector<std::string>& arguments);

// The Content-Type a file name is served with.
std::string TableContentType(std::string_view fileName);

class TableServer {
 public:
  static constexpr std::size_t MaxFileBytes = 64u * 1024u * 1024u;

  explicit TableServer(TableServerOptions options);
  ~TableServer();
  TableServer(const TableServer&) = delete;
  TableServer& operator=(const TableServer&) = delete;

  // Binds 127.0.0.1 and starts serving on threads of its own; false with error set when the
  // folder or the port cannot be used.
  bool Start(std::string& error);
  // Ends the answers under way (a delay is cut short) and stops; the destructor does too.
  void Stop();
  int Port() const;
  // "http://127.0.0.1:<port>/".
  std::string Url() const;

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace Mergecamp
