// A deliberately unsafe save for the kill series' control run, loaded into the game with
// LD_PRELOAD: it takes the place of rename for slot files, so no backup is ever made and each
// target is truncated and written in place once its buffer is gone. A kill inside that write leaves a
// slot with no readable copy, which the series must notice, or it could not see what the
// buffer and the backup are for. Nothing the game ships loads this.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace InPlaceSaveShim {

bool Ends(const char* text, const char* suffix) {
  const std::size_t length = std::strlen(text);
  const std::size_t suffixLength = std::strlen(suffix);
  return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

int CopyInPlace(const char* from, const char* to) {
  const int source = ::open(from, O_RDONLY | O_CLOEXEC);
  if (source < 0) return -1;
  std::string bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(source, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(source);
  // The buffer goes first: while the target is rewritten there is no other copy of the bytes.
  if (::unlink(from) != 0) return -1;
  const int target = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (target < 0) return -1;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(target, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      ::close(target);
      return -1;
    }
    done += static_cast<std::size_t>(written);
  }
  return ::close(target);
}

}  // namespace InPlaceSaveShim

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  if (InPlaceSaveShim::Ends(to, ".backup")) return 0;  // the target stays where it is
  if (InPlaceSaveShim::Ends(from, ".buffer") && InPlaceSaveShim::Ends(to, ".slot")) {
    return InPlaceSaveShim::CopyInPlace(from, to);
  }
  return next(from, to);
}
