#pragma once
// Rendered text pieces as textures of one renderer, keyed by text, pixel size and weight.
// Text is rendered white and coloured when drawn (vertex colours), so a label fading its
// colour or alpha reuses one texture. Textures not drawn for a few seconds of frames are
// dropped, so changing numbers (timers, counters) do not pile up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

namespace Frontend {

class FontLibrary;

class TextTextureCache {
 public:
  static constexpr std::int64_t KeepFrames = 180;

  struct Entry {
    SDL_Texture* Texture = nullptr;
    int Width = 0;
    int Height = 0;
    std::int64_t LastUsed = 0;
  };

  TextTextureCache(SDL_Renderer* renderer, FontLibrary& fonts);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // Null for empty text or when the text cannot be rendered.
  const Entry* Get(std::string_view text, int pixelSize, bool bold);
  // Ends a frame: forgets what has not been used for KeepFrames frames.
  void EndFrame();
  std::size_t Size() const { return entries.size(); }

 private:
  SDL_Renderer* renderer;
  FontLibrary& fonts;
  std::unordered_map<std::string, Entry> entries;
  std::string key;
  std::int64_t frame = 0;
};

}  // namespace Frontend
