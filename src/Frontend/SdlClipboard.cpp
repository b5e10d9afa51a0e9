/*
 * Passes text between the engine and SDL's clipboard, and logs a warning when SDL refuses new
 * text.
 */
#include "Frontend/SdlClipboard.h"

#include <SDL.h>

#include "Engine/Log/Logger.h"

namespace Frontend {

void SdlClipboard::SetText(std::string_view text) {
  const std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) {
    logger.LogWarning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
  }
}

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string result(text);
  // SDL allocated this string, so SDL_free must release it.
  SDL_free(text);
  return result;
}

}  // namespace Frontend
