#pragma once
// The whole of a file as bytes, for tests that look at what the game wrote; a file that cannot
// be opened reads as empty, so the test's own check says what was missing.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace TestSupport
