// Feeds arbitrary bytes to the preference file reader. Besides never crashing, whatever it
// accepts must come back unchanged after being written and read again, or a save would lose
// settings.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "Engine/IO/PlayerPrefs.h"

namespace {

bool SameEntry(const Engine::PlayerPrefs::Entry& a, const Engine::PlayerPrefs::Entry& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    // Bitwise: NaN and -0 must survive as they were.
    const float y = std::get<float>(b);
    return std::memcmp(x, &y, sizeof y) == 0 || (*x != *x && y != y);
  }
  return a == b;
}

bool SameEntries(const Engine::PlayerPrefs::Entries& a, const Engine::PlayerPrefs::Entries& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || !SameEntry(x->second, y->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine::PlayerPrefs::Entries entries;
  std::string error;
  Engine::PlayerPrefs::Parse(text, entries, error);

  const std::string saved = Engine::PlayerPrefs::Serialize(entries);
  Engine::PlayerPrefs::Entries reread;
  std::string rereadError;
  if (!Engine::PlayerPrefs::Parse(saved, reread, rereadError) || !SameEntries(entries, reread)) std::abort();
  return 0;
}
