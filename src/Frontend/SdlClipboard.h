#pragma once
// The desktop's Clipboard: SDL's, which needs SDL's video system (the window opens it first).

#include <string>
#include <string_view>

#include "Engine/IO/Clipboard.h"

namespace Engine {
class Logger;
}

namespace Frontend {

class SdlClipboard final : public Engine::IO::Clipboard {
 public:
  explicit SdlClipboard(Engine::Logger& log) : logger(log) {}
  void SetText(std::string_view text) override;
  std::string GetText() const override;

 private:
  Engine::Logger& logger;
};

}  // namespace Frontend
