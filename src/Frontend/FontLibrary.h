#pragma once
// The game's font (DejaVu Sans, regular and bold) opened at every pixel size asked for. The
// font files are read once; each size is its own SDL_ttf font so every size keeps its glyph
// cache.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

namespace Frontend {

class FontLibrary {
 public:
  static constexpr const char* DefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* DefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int MinPixelSize = 1;
  static constexpr int MaxPixelSize = 512;

  // Needs SDL_ttf running (SdlSystem). A missing bold file falls back to the regular face
  // drawn bold; a missing regular file leaves the library without fonts (see Ok()).
  explicit FontLibrary(const std::filesystem::path& regular = DefaultRegular,
                       const std::filesystem::path& bold = DefaultBold);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool Ok() const { return error.empty(); }
  const std::string& Error() const { return error; }

  // The font at this size (clamped to MinPixelSize..MaxPixelSize); null without fonts.
  TTF_Font* Get(int pixelSize, bool bold);

 private:
  static bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

  std::vector<std::uint8_t> regularBytes;
  std::vector<std::uint8_t> boldBytes;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  std::string error;
};

}  // namespace Frontend
