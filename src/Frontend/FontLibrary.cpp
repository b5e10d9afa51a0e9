/*
 * Reads the font files into memory once and opens a font from those bytes the first time a size
 * and weight is asked for. Opened fonts belong to the library and are closed in its destructor, so
 * callers must not close them or keep them longer.
 */
#include "Frontend/FontLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Frontend {

bool FontLibrary::ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

FontLibrary::FontLibrary(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  if (!ReadFile(regular, regularBytes)) {
    error = "cannot read the font " + regular.string();
    return;
  }
  // The result is ignored: with no bold file, Get styles the regular font as bold.
  ReadFile(bold, boldBytes);
  // A trial opening reports an unusable font at construction.
  if (Get(16, false) == nullptr) error = "cannot open the font " + regular.string() + ": " + TTF_GetError();
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  if (regularBytes.empty()) return nullptr;
  // Clamped before the key is made, so sizes beyond a limit share one font.
  const int size = std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
  const auto key = std::make_pair(size, bold);
  if (const auto found = fonts.find(key); found != fonts.end()) return found->second;
  const bool ownBold = bold && !boldBytes.empty();
  const std::vector<std::uint8_t>& bytes = ownBold ? boldBytes : regularBytes;
  // The bytes outlive every font made from them, so the stream need not copy them.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_ttf close the stream.
  TTF_Font* font = stream != nullptr ? TTF_OpenFontRW(stream, 1, size) : nullptr;
  if (font == nullptr) return nullptr;
  if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.emplace(key, font);
  return font;
}

}  // namespace Frontend
