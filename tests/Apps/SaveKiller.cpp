#include "Apps/SaveKiller.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

namespace KillRestartTests {

namespace fs = std::filesystem;

std::string_view ToString(SavePoint point) {
  switch (point) {
    case SavePoint::Anywhere: return "anywhere";
    case SavePoint::BufferOpened: return "buffer opened";
    case SavePoint::BufferWritten: return "buffer written";
    case SavePoint::JournalWritten: return "journal written";
    case SavePoint::BufferClosed: return "buffer closed";
    case SavePoint::TargetMoved: return "target moved";
    case SavePoint::FolderSynced: return "folder synced";
    case SavePoint::TargetWritten: return "target written";
  }
  return "save point";
}

namespace SaveKillerDetail {

using Clock = std::chrono::steady_clock;

#if defined(__x86_64__)
// Stops (SECCOMP_RET_TRACE) at write to any descriptor above stderr, fsync, fdatasync and the
// renames; everything else runs untouched.
const sock_filter Filter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 7),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 6, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 8, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fdatasync, 7, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 6, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 5, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 4, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
    BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, 2, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE),
};

// A NUL-terminated string of the stopped thread, a word at a time.
std::string PeekString(pid_t thread, unsigned long long address) {
  std::string text;
  for (int words = 0; words < 512; ++words) {
    errno = 0;
    const long word = ::ptrace(PTRACE_PEEKDATA, thread,
                               reinterpret_cast<void*>(address + static_cast<unsigned long long>(words) * sizeof(long)),
                               nullptr);
    if (errno != 0) break;
    char bytes[sizeof(long)];
    std::memcpy(bytes, &word, sizeof(long));
    for (const char byte : bytes) {
      if (byte == '\0') return text;
      text.push_back(byte);
    }
  }
  return text;
}

fs::path DescriptorPath(pid_t thread, unsigned long long fd) {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/" + std::to_string(thread) + "/fd/" + std::to_string(fd), error);
  return error ? fs::path() : path;
}

bool Ends(const fs::path& path, std::string_view extension) { return path.native().ends_with(extension); }

// Whether the call the thread is stopped at is `point` on a file of `folder`; fills where.
// lastSync is the file of the last fsync seen: the folder's fsync right after the journal's
// comes before the renames, not after them.
bool IsAt(pid_t thread, SavePoint point, const fs::path& folder, fs::path& lastSync, SaveKill& where) {
  user_regs_struct registers{};
  if (::ptrace(PTRACE_GETREGS, thread, nullptr, &registers) != 0) return false;
  const auto call = static_cast<long>(registers.orig_rax);
  fs::path from;
  fs::path to;
  bool rename = false;
  if (call == __NR_write || call == __NR_fsync || call == __NR_fdatasync) {
    from = DescriptorPath(thread, registers.rdi);
  } else if (call == __NR_rename) {
    rename = true;
    from = PeekString(thread, registers.rdi);
    to = PeekString(thread, registers.rsi);
  } else if (call == __NR_renameat || call == __NR_renameat2) {
    rename = true;
    from = PeekString(thread, registers.rsi);
    to = PeekString(thread, registers.r10);
  } else {
    return false;
  }
  const bool write = call == __NR_write;
  const bool sync = call == __NR_fsync || call == __NR_fdatasync;
  const fs::path synced = lastSync;
  if (sync) lastSync = from;
  bool matches = false;
  switch (point) {
    case SavePoint::Anywhere: break;
    case SavePoint::BufferOpened: matches = write && Ends(from, ".buffer"); break;
    case SavePoint::BufferWritten: matches = sync && Ends(from, ".buffer"); break;
    case SavePoint::BufferClosed: matches = rename && Ends(from, ".slot") && Ends(to, ".backup"); break;
    case SavePoint::TargetMoved: matches = rename && Ends(from, ".buffer") && Ends(to, ".slot"); break;
    case SavePoint::JournalWritten: matches = sync && from.filename() == "Slots.journal"; break;
    case SavePoint::FolderSynced: matches = sync && from == folder && synced.filename() != "Slots.journal"; break;
    case SavePoint::TargetWritten: matches = write && Ends(from, ".slot"); break;
  }
  // Files of the folder itself only (the folder's own fsync names the folder).
  if (!matches || (from != folder && from.parent_path() != folder)) return false;
  where.File = from;
  where.To = to;
  return true;
}
#endif

}  // namespace SaveKillerDetail

bool SaveKiller::Supported() {
#if defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

SaveKill SaveKiller::Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         const fs::path& stdoutFile, const fs::path& stderrFile, const fs::path& folder,
                         SavePoint point, std::chrono::milliseconds arm, std::chrono::milliseconds deadline) {
  SaveKill result;
#if defined(__x86_64__)
  using namespace SaveKillerDetail;
  // Everything the child needs is built before fork: after it only system calls run.
  std::vector<std::string> arguments = argv;
  std::vector<char*> argumentPointers;
  for (auto& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  std::vector<std::string> variables = environment;
  std::vector<char*> variablePointers;
  for (auto& variable : variables) variablePointers.push_back(variable.data());
  variablePointers.push_back(nullptr);
  sock_fprog program{static_cast<unsigned short>(std::size(Filter)), const_cast<sock_filter*>(Filter)};
  const std::string out = stdoutFile.string();
  const std::string err = stderrFile.string();
  const fs::path watched = fs::weakly_canonical(folder);

  const pid_t child = ::fork();
  if (child < 0) return result;
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || outFd < 0 || errFd < 0 || ::dup2(in, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) {
      ::_exit(126);
    }
    // Traced before the filter goes on: a traced call with no tracer would fail with ENOSYS.
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::raise(SIGSTOP);
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
      ::_exit(126);
    }
    ::execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
    ::_exit(127);
  }

  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return result;
  // EXITKILL: should the test die, so does the game.
  constexpr long options = PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(options));
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  const auto started = Clock::now();
  // The deadline (or, for Anywhere, the arming time) is kept by a second thread; it signals
  // through a pidfd, which cannot reach another process once this one is reaped.
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    const auto until = started + (point == SavePoint::Anywhere ? arm : deadline);
    if (!finished.wait_until(lock, until, [&] { return done; }) && handle >= 0) {
      ::syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
    }
  });
  ::ptrace(PTRACE_CONT, child, nullptr, nullptr);

  bool killed = false;
  fs::path lastSync;
  for (;;) {
    const pid_t thread = ::waitpid(-1, &status, __WALL);
    if (thread < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (thread == child) {
        result.Status = status;
        break;
      }
      continue;
    }
    if (!WIFSTOPPED(status)) continue;
    const int event = status >> 16;
    if (event == PTRACE_EVENT_SECCOMP) {
      if (!killed && point != SavePoint::Anywhere && Clock::now() - started >= arm &&
          IsAt(thread, point, watched, lastSync, result)) {
        // Left stopped at the call's entry: the call never runs.
        ::kill(child, SIGKILL);
        killed = true;
        result.Landed = true;
        continue;
      }
      ::ptrace(PTRACE_CONT, thread, nullptr, nullptr);
    } else if (event != 0) {
      ::ptrace(PTRACE_CONT, thread, nullptr, nullptr);  // a new thread or the exec
    } else {
      // A signal for the program: the stops of new threads and of the start are not passed on.
      const int signal = WSTOPSIG(status);
      ::ptrace(PTRACE_CONT, thread, nullptr,
               reinterpret_cast<void*>(static_cast<long>(signal == SIGSTOP || signal == SIGTRAP ? 0 : signal)));
    }
  }
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  if (handle >= 0) ::close(handle);
#else
  (void)argv, (void)environment, (void)stdoutFile, (void)stderrFile, (void)folder, (void)point, (void)arm,
      (void)deadline;
#endif
  return result;
}

}  // namespace KillRestartTests
