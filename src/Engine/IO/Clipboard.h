#pragma once
// The system clipboard: the developer console copies log text to it. The application holds one
// (Application::GetClipboard); headless runs and tests keep the LoggingClipboard, which writes
// the text to the log instead, and the desktop front end sets SDL's clipboard.

#include <string>
#include <string_view>

namespace Engine::IO {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(std::string_view text) = 0;
  // The last text set (or the system's current one); empty when there is none.
  virtual std::string GetText() const = 0;
};

}  // namespace Engine::IO
