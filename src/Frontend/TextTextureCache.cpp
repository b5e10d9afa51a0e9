/*
 * Renders a text once per size and weight and returns the stored texture while it stays in use.
 * Each lookup stamps the entry with the current frame, and EndFrame, to be called once per frame,
 * evicts by that stamp. The entries own their textures, so the renderer must outlive the cache.
 */
#include "Frontend/TextTextureCache.h"

#include <SDL_ttf.h>

#include "Frontend/FontLibrary.h"

namespace Frontend {

TextTextureCache::TextTextureCache(SDL_Renderer* target, FontLibrary& fontLibrary)
    : renderer(target), fonts(fontLibrary) {}

TextTextureCache::~TextTextureCache() {
  for (auto& [text, entry] : entries) SDL_DestroyTexture(entry.Texture);
}

const TextTextureCache::Entry* TextTextureCache::Get(std::string_view text, int pixelSize, bool bold) {
  if (text.empty()) return nullptr;
  key.clear();
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += text;
  if (const auto found = entries.find(key); found != entries.end()) {
    found->second.LastUsed = frame;
    return &found->second;
  }
  TTF_Font* font = fonts.Get(pixelSize, bold);
  if (font == nullptr) return nullptr;
  const std::string terminated(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  Entry entry;
  entry.Texture = SDL_CreateTextureFromSurface(renderer, surface);
  entry.Width = surface->w;
  entry.Height = surface->h;
  entry.LastUsed = frame;
  SDL_FreeSurface(surface);
  if (entry.Texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(entry.Texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.Texture, SDL_ScaleModeLinear);
  // An unordered_map does not move its elements when it grows, so the pointer holds until EndFrame
  // evicts the entry.
  return &entries.emplace(key, entry).first->second;
}

void TextTextureCache::EndFrame() {
  ++frame;
  // Sweeping every 60th frame means an entry goes 181 to 240 frames after its last use.
  if (frame % 60 != 0) return;
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.LastUsed > KeepFrames) {
      SDL_DestroyTexture(it->second.Texture);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Frontend
