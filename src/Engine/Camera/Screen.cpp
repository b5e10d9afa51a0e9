/*
 * Corrects size and density before storing them, so Aspect divides by at least 1 and the density
 * stays finite.
 */
#include "Engine/Camera/Screen.h"

#include <cmath>

namespace Engine {

void Screen::SetSize(int widthPixels, int heightPixels) {
  width = widthPixels < 1 ? 1 : widthPixels;
  height = heightPixels < 1 ? 1 : heightPixels;
}

void Screen::SetDpi(float dotsPerInch) { dpi = std::isfinite(dotsPerInch) && dotsPerInch > 0 ? dotsPerInch : ReferenceDpi; }

}  // namespace Engine
