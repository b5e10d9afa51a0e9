#include "Engine/IO/LoggingClipboard.h"

#include "Engine/Log/Logger.h"

namespace Engine::IO {

void LoggingClipboard::SetText(std::string_view value) {
  text = std::string(value);
  // One line, so a copied log does not read as a second copy of itself in the same log.
  logger.Log("Clipboard (no system clipboard in this mode): " + std::to_string(text.size()) + " characters copied");
}

}  // namespace Engine::IO
