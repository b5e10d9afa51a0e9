#pragma once
// Helpers for the front end's tests: SDL's dummy video and audio drivers (no display, no
// sound card), the shipped showcase scene drawn offscreen or in a dummy window, and pixel
// rectangles of UI elements computed from their own RectTransforms.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Core/CoreComponents.h"
#include "Engine/Application.h"
#include "Engine/IO/SystemLanguage.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/RectTransform.h"
#include "Frontend/Display.h"
#include "Support/SceneFixture.h"

namespace FrontendTest {

inline void UseDummyDrivers() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

inline std::filesystem::path ShippedContent() { return std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data"; }

// A rectangle of image pixels: columns Left..Right-1, rows Top..Bottom-1 (rows from the top).
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int CenterX() const { return (Left + Right) / 2; }
  int CenterY() const { return (Top + Bottom) / 2; }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Where a screen-overlay element lies in an image of the screen (world units are pixels).
inline PixelRect RectOnImage(const Engine::GameObject& object, int imageHeight) {
  const auto* rect = object.GetComponent<Engine::UI::RectTransform>();
  std::array<glm::vec3, 4> corners{};
  rect->GetWorldCorners(corners);
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const glm::vec3& corner : corners) {
    minX = std::min(minX, corner.x);
    maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y);
    maxY = std::max(maxY, corner.y);
  }
  return {static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(static_cast<float>(imageHeight) - maxY)),
          static_cast<int>(std::lround(maxX)), static_cast<int>(std::lround(static_cast<float>(imageHeight) - minY))};
}

inline Frontend::PixelImage::Pixel ToPixel(const Engine::Color& color) {
  const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {channel(color.R), channel(color.G), channel(color.B), 255};
}

inline bool Near(const Frontend::PixelImage::Pixel& a, const Frontend::PixelImage::Pixel& b, int tolerance) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

inline std::string Describe(const Frontend::PixelImage::Pixel& p) {
  return "(" + std::to_string(p.R) + ", " + std::to_string(p.G) + ", " + std::to_string(p.B) + ")";
}

// The showcase scene with a front end: drawn offscreen, or in a window of the dummy driver.
class Showcase {
 public:
  enum class Target { Offscreen, Window };

  explicit Showcase(Target target = Target::Offscreen) {
    UseDummyDrivers();
    Engine::ApplicationSettings settings = TestSupport::SettingsFor(ShippedContent());
    settings.DataDir = dir.Path();
    app = std::make_unique<Engine::Application>(settings);
    Core::RegisterCoreComponents(app->Components());
    // The texts the tests read are the English ones, whatever the machine's locale says.
    app->Services().Get<Engine::SystemLanguageSource>().SetEnvironmentReader(
        [](const char*) -> std::optional<std::string> { return "en_US.UTF-8"; });
    std::string error;
    display = target == Target::Window ? Frontend::Display::OpenWindow(*app, Frontend::WindowSettings{540, 960, true},
                                                                         error)
                                       : Frontend::Display::OpenOffscreen(*app, error);
    if (!display) {
      ADD_FAILURE() << "no front end: " << error;
      return;
    }
    const Engine::SceneLoadResult loaded = app->Scenes().LoadSceneNow("Showcase");
    if (!loaded.Loaded || !loaded.Problems.empty()) {
      ADD_FAILURE() << "Showcase: " << loaded.Error << testing::PrintToString(loaded.Problems);
    }
    Steps(3);
  }

  bool Ok() const { return display != nullptr; }
  Engine::Application& App() { return *app; }
  Frontend::Display& Front() { return *display; }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) app->Step(1.0f / 60.0f);
  }
  Frontend::PixelImage Draw() {
    display->Draw();
    return display->ReadPixels();
  }
  Engine::GameObject& Find(const std::string& path) {
    Engine::GameObject* object = app->Scenes().Find(path);
    if (object == nullptr) throw std::runtime_error("the showcase has no " + path);
    return *object;
  }

 private:
  TestSupport::TempDir dir;
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<Frontend::Display> display;
};

}  // namespace FrontendTest
