#pragma once
// SDL for as long as this object lives: the event and (optionally) video subsystems, the font
// library and PNG support. Several may be alive at once (the window, a test's offscreen
// target); SDL shuts down with the last one.
//
// Drawing offscreen needs no video subsystem, so screenshots work where no display exists.

#include <string>

#include <SDL.h>

namespace Frontend {

// SDL's message for the last failure, or "unknown error".
std::string SdlError();

class SdlSystem {
 public:
  // Check Ok() (and Error()): without a display the video subsystem cannot start.
  explicit SdlSystem(bool video);
  ~SdlSystem();
  SdlSystem(const SdlSystem&) = delete;
  SdlSystem& operator=(const SdlSystem&) = delete;

  bool Ok() const { return error.empty(); }
  const std::string& Error() const { return error; }
  bool HasVideo() const { return (started & SDL_INIT_VIDEO) != 0; }

 private:
  Uint32 started = 0;
  bool fonts = false;
  std::string error;
};

}  // namespace Frontend
