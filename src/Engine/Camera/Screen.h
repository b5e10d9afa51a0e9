#pragma once
// The screen of one application: its size in pixels and its density. The front end sets it
// from the window (and again when the window changes); headless runs keep the portrait phone
// default, so layouts and projections in tests and simulations match a phone's.

namespace Engine {

class Screen {
 public:
  static constexpr int DefaultWidth = 540;
  static constexpr int DefaultHeight = 960;
  // The density at which the drag threshold and other pixel distances are given.
  static constexpr float ReferenceDpi = 160;

  int Width() const { return width; }
  int Height() const { return height; }
  float Dpi() const { return dpi; }
  float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }

  // Sizes below one pixel are taken as one; a density that is not positive as ReferenceDpi.
  void SetSize(int widthPixels, int heightPixels);
  void SetDpi(float dotsPerInch);

 private:
  int width = DefaultWidth;
  int height = DefaultHeight;
  float dpi = ReferenceDpi;
};

}  // namespace Engine
