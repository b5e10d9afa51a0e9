#pragma once
// The procedural icons as textures of one renderer, painted on first use. Each icon is kept
// at a few sizes (powers of two from 16 to 256 pixels) and drawn from the smallest one at
// least as large as it appears, so small icons stay smooth on renderers that sample the
// nearest texel.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <SDL.h>

namespace Frontend {

class FontLibrary;

class SpriteLibrary {
 public:
  static constexpr int MinSize = 16;
  static constexpr int MaxSize = 256;

  SpriteLibrary(SDL_Renderer* renderer, FontLibrary* fonts);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The texture for name shown pixelSize pixels across; null when it cannot be made.
  SDL_Texture* Get(std::string_view name, float pixelSize);
  std::size_t TextureCount() const { return textures.size(); }

 private:
  SDL_Renderer* renderer;
  FontLibrary* fonts;
  std::map<std::pair<std::string, int>, SDL_Texture*, std::less<>> textures;
};

}  // namespace Frontend
