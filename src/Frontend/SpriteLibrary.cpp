/*
 * Paints an icon in memory the first time a name and size are asked for, uploads it, and returns
 * that texture from then on. The map owns the textures, so the renderer must outlive this object.
 */
#include "Frontend/SpriteLibrary.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "Frontend/ProceduralSprites.h"

namespace Frontend {

SpriteLibrary::SpriteLibrary(SDL_Renderer* target, FontLibrary* fontLibrary) : renderer(target), fonts(fontLibrary) {}

SpriteLibrary::~SpriteLibrary() {
  for (auto& [key, texture] : textures) SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteLibrary::Get(std::string_view name, float pixelSize) {
  // Doubles up to the wanted size: 40 gives 64, 300 stops at 256, and NaN stays at 16.
  int size = MinSize;
  while (size < MaxSize && static_cast<float>(size) < pixelSize) size *= 2;
  const auto found = textures.find(std::make_pair(std::string(name), size));
  if (found != textures.end()) return found->second;

  std::vector<std::uint8_t> rgba;
  PaintSprite(name, size, fonts, rgba);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, rgba.data(), size * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures.emplace(std::make_pair(std::string(name), size), texture);
  return texture;
}

}  // namespace Frontend
