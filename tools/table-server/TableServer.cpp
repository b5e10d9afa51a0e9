/*
 * Serves the files of one folder over HTTP on loopback, with switches that make the answers slow,
 * failing, random, oversized or chunked. The parser turns arguments into options; Start checks the
 * folder, binds the port and runs httplib on a thread, and each GET goes to State::Answer. There
 * the delay comes first, then the forced status, then the listing or the file, so a forced failure
 * never touches the disk. Stop wakes waiting handlers before it joins the thread.
 */
#include "TableServer.h"

#include <CLI/CLI.hpp>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace Mergecamp {

namespace fs = std::filesystem;

namespace {

// Upper bound of --garbage and --huge, 1 GiB. Garbage is built whole in memory, a huge body one
// chunk at a time.
constexpr std::size_t MaxGeneratedBytes = 1024u * 1024u * 1024u;
constexpr std::size_t ChunkBytes = 64u * 1024u;

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // tolower is undefined for negative values other than EOF, so bytes above 127 pass through
  // unsigned char first.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return lowered;
}

// A plain name in the folder: never a path, a hidden file or a way out.
bool IsServableName(std::string_view name) {
  // The leading dot rules out "." and ".." along with hidden names.
  if (name.empty() || name.size() > 255 || name.front() == '.') return false;
  // The length 3 is spelled out because the set ends in a NUL character, which a plain C string
  // would drop.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// A file below the folder named by '/'-separated plain names ("Tycoon/Buildings.tsv"), each
// one servable, so ".." or a hidden folder never leads out; links are refused when read.
bool IsServablePath(std::string_view path) {
  constexpr int MaxDepth = 8;
  int depth = 0;
  while (true) {
    const std::size_t slash = path.find('/');
    // Without a slash left, substr takes the whole rest, so the last name is checked too. An empty
    // part, as in "a//b" or after a trailing slash, fails the name check, and a ninth name fails
    // the depth check.
    if (!IsServableName(path.substr(0, slash)) || ++depth > MaxDepth) return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

}  // namespace

std::string TableContentType(std::string_view fileName) {
  // Only the last extension counts, in any case: "UPPER.TSV" is served as .tsv.
  const std::string extension = Lowered(fs::path(fileName).extension().string());
  if (extension == ".tsv") return "text/tab-separated-values; charset=utf-8";
  if (extension == ".csv") return "text/csv";
  return "text/plain";
}

// Neither prints nor exits; the result tells the caller to do so. Help sets Exit and Output, bad
// input sets Exit, Error and code 2.
TableServerCommandLine ParseTableServerCommandLine(const std::vector<std::string>& arguments) {
  TableServerCommandLine result;
  // CLI11 writes parsed values straight through this reference, so defaults set before the parse
  // remain when a switch is absent.
  TableServerOptions& options = result.Options;
  options.Folder = fs::path(MERGECAMP_SOURCE_DIR) / "data" / "tables";
  options.LogRequests = true;
  bool quiet = false;
  CLI::App cli{"Serves a folder of tables on 127.0.0.1 for the game's table fetches.", "table-server"};
  cli.add_option("--folder", options.Folder, "Folder to serve (default: the checkout's data/tables)");
  cli.add_option("--port", options.Port, "Port on 127.0.0.1; 0 picks a free one (default 8765)")
      ->check(CLI::Range(0, 65535));
  // Starting at 400 leaves 0 free to mean that no status is forced.
  cli.add_option("--fail", options.FailStatus, "Answer every request with this status (404, 500, ...)")
      ->check(CLI::Range(400, 599));
  cli.add_option("--delay", options.DelayMs, "Wait this many milliseconds before every answer")
      ->check(CLI::Range(0, 600000));
  // Starts at 1 because 0 in the options means the switch is off; the same holds for --huge.
  cli.add_option("--garbage", options.GarbageBytes, "Answer a file with this many random bytes instead")
      ->check(CLI::Range(std::size_t{1}, MaxGeneratedBytes));
  cli.add_option("--huge", options.HugeBytes, "Answer a file with a chunked body of this many bytes (the file repeated)")
      ->check(CLI::Range(std::size_t{1}, MaxGeneratedBytes));
  cli.add_flag("--chunked", options.Chunked, "Send files chunked, without a Content-Length");
  cli.add_option("--seed", options.Seed, "Seed of the random bytes of --garbage (default 1)");
  cli.add_flag("--quiet", quiet, "Print no line per request");
  // CLI11 takes a vector of arguments last first, popping them from the back. In plain order
  // "--port 0" would be read as "0 --port".
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Handled ahead of ParseError, its base class, or a request for help would be reported as an
    // error.
    result.Exit = true;
    result.Output = cli.help();
    return result;
  } catch (const CLI::ParseError& failure) {
    result.Exit = true;
    result.ExitCode = 2;
    result.Error = std::string("table-server: error: ") + failure.what();
    return result;
  }
  // Each switch is valid by itself, so the pair can be judged only after the parse.
  if (options.GarbageBytes > 0 && options.HugeBytes > 0) {
    result.Exit = true;
    result.ExitCode = 2;
    result.Error = "table-server: error: --garbage and --huge cannot be combined";
    return result;
  }
  options.LogRequests = !quiet;
  return result;
}

// Handlers run on httplib's threads, so stopping and answered are touched under the mutex. The
// options and the port are set before the accept thread starts and need no lock.
struct TableServer::State {
  TableServerOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  unsigned answered = 0;

  bool Wait(int milliseconds) {
    if (milliseconds <= 0) return true;
    std::unique_lock lock(mutex);
    // True after the full wait, false as soon as stopping is set.
    return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
  }

  void Answer(const httplib::Request& request, httplib::Response& response) {
    if (!Wait(options.DelayMs)) {
      response.status = 503;
      return;
    }
    if (options.FailStatus != 0) {
      response.status = options.FailStatus;
      response.set_content("table-server answers " + std::to_string(options.FailStatus) + " as asked (--fail)\n",
                           "text/plain");
      return;
    }
    // httplib has already decoded the path, so "%2F" arrives as '/' and is judged like any other
    // slash. A bare "/" leaves an empty name, which asks for the listing.
    const std::string name = request.path.size() > 1 ? request.path.substr(1) : std::string();
    if (name.empty()) {
      response.set_content(Listing(), "text/plain");
      return;
    }
    std::string text;
    // The name check must come first: ReadFile would accept ".." as a real folder.
    if (!IsServablePath(name) || !ReadFile(options.Folder, name, text)) {
      response.status = 404;
      response.set_content("No table " + name + " in " + options.Folder.string() + "\n", "text/plain");
      return;
    }
    const std::string type = TableContentType(name);
    if (options.GarbageBytes > 0) {
      unsigned seed = 0;
      {
        std::lock_guard lock(mutex);
        // With seed 9 the first two garbage answers use 9 and 10. Other answers leave the counter
        // alone, so they do not shift the sequence.
        seed = options.Seed + answered++;
      }
      text = RandomBytes(options.GarbageBytes, seed);
    }
    // --huge takes precedence over --chunked, as its body is chunked anyway.
    if (options.HugeBytes > 0) {
      SendChunked(response, std::move(text), options.HugeBytes, type);
    } else if (options.Chunked) {
      // Read before the call, since the order of argument evaluation is not fixed and the move
      // could empty text first.
      const std::size_t size = text.size();
      SendChunked(response, std::move(text), size, type);
    } else {
      response.set_content(text, type);
    }
  }

  void SendChunked(httplib::Response& response, std::string text, std::size_t total, const std::string& type) {
    // The provider runs after the handler has returned, so it shares ownership of the text. An
    // empty file becomes one newline to keep the modulo below away from zero; with a total of 0
    // that newline is never sent.
    auto source = std::make_shared<std::string>(text.empty() ? std::string("\n") : std::move(text));
    response.set_chunked_content_provider(type, [this, source, total](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= total) {
        sink.done();
        return true;
      }
      std::string chunk;
      const std::size_t want = std::min(ChunkBytes, total - offset);
      while (chunk.size() < want) {
        // Repeats the text without a seam: with 10 bytes of text and offset 65536, copying resumes
        // at index 6.
        const std::size_t at = (offset + chunk.size()) % source->size();
        chunk.append(*source, at, std::min(want - chunk.size(), source->size() - at));
      }
      {
        // Released before the write, which may block on a slow client. The check between chunks
        // lets Stop end a long body early.
        std::lock_guard lock(mutex);
        if (stopping) return false;
      }
      return sink.write(chunk.data(), chunk.size());
    });
  }

  // Every servable file, by the path it is asked for ("Tycoon/Buildings.tsv").
  std::string Listing() const {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code instead of an exception, a folder that cannot be opened gives an empty
    // listing.
    fs::recursive_directory_iterator walk(options.Folder, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      const fs::directory_entry& entry = *walk;
      const std::string name = entry.path().filename().string();
      if (!IsServableName(name) || entry.is_symlink(error)) {
        // Otherwise the walk would enter a hidden folder and list files that a request is refused.
        if (entry.is_directory(error)) walk.disable_recursion_pending();
        continue;
      }
      if (entry.is_regular_file(error)) {
        // generic_string separates folders with '/', the form that IsServablePath splits.
        names.push_back(fs::relative(entry.path(), options.Folder, error).generic_string());
      }
    }
    // A directory walk has no set order; sorting makes the listing repeatable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += name + "\n";
    return text;
  }

  // The file at the servable path below folder: every folder on the way a real folder and the
  // file a regular file, none of them a link.
  static bool ReadFile(const fs::path& folder, std::string_view path, std::string& text) {
    std::error_code error;
    fs::path file = folder;
    std::string_view rest = path;
    for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
      file /= std::string(rest.substr(0, slash));
      // symlink_status looks at the link itself, so a link to a folder is not a directory here.
      // For "Tycoon/Workers.tsv" this checks Tycoon and leaves Workers.tsv for after the loop.
      if (!fs::is_directory(fs::symlink_status(file, error)) || error) return false;
      rest.remove_prefix(slash + 1);
    }
    file /= std::string(rest);
    const auto status = fs::symlink_status(file, error);
    if (error || !fs::is_regular_file(status)) return false;
    const auto size = fs::file_size(file, error);
    // Bounds what is read into memory; the caller answers 404 for a larger file.
    if (error || size > MaxFileBytes) return false;
    std::ifstream input(file, std::ios::binary);
    if (!input) return false;
    std::ostringstream content;
    content << input.rdbuf();
    text = content.str();
    return true;
  }
};

TableServer::TableServer(TableServerOptions options) : state(std::make_unique<State>()) {
  state->options = std::move(options);
}

TableServer::~TableServer() { Stop(); }

bool TableServer::Start(std::string& error) {
  // The thread is joinable from its start below until Stop joins it, so it doubles as the sign of
  // a running server.
  if (state->thread.joinable()) {
    error = "the server is already running";
    return false;
  }
  std::error_code folderError;
  // This check follows links, so the served folder itself may be one; only links below it are
  // refused.
  if (!fs::is_directory(state->options.Folder, folderError)) {
    error = "cannot serve " + state->options.Folder.string() + ": not a folder";
    return false;
  }
  state->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    state->Answer(request, response);
  });
  if (state->options.LogRequests) {
    state->server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      std::printf("%s %s -> %d\n", request.method.c_str(), request.path.c_str(), response.status);
      std::fflush(stdout);
    });
  }
  // SO_REUSEADDR alone: a restart may take the port over from a closed connection, but a
  // second server on a port in use must fail rather than share it (the library's default).
  state->server.set_socket_options([](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Only this machine: the server is for development and tests, never for a network.
  const char* host = "127.0.0.1";
  if (state->options.Port == 0) {
    state->port = state->server.bind_to_any_port(host);
  } else {
    // bind_to_port reports just success or failure, so a failure becomes -1 and one check covers
    // both ways of binding.
    state->port = state->server.bind_to_port(host, state->options.Port) ? state->options.Port : -1;
  }
  if (state->port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(state->options.Port) + " (is the port in use?)";
    return false;
  }
  // The port is bound by now, so a port in use is reported by Start and not lost on this thread.
  state->thread = std::thread([this] { state->server.listen_after_bind(); });
  // Stop() before the accept loop runs would not reach it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!state->server.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void TableServer::Stop() {
  // Makes a repeated call harmless, as when the destructor follows an explicit Stop, and covers a
  // server that never started.
  if (!state->thread.joinable()) return;
  {
    std::lock_guard lock(state->mutex);
    // Set under the mutex, so a handler cannot miss the wake-up between checking the flag and
    // going to sleep.
    state->stopping = true;
  }
  state->wake.notify_all();
  state->server.stop();
  state->thread.join();
}

// After a successful Start with port 0 in the options, this is the number the system chose.
int TableServer::Port() const { return state->port; }

std::string TableServer::Url() const { return "http://127.0.0.1:" + std::to_string(state->port) + "/"; }

}  // namespace Mergecamp
