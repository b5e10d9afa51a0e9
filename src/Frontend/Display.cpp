/*
 * Assembles SDL, a render target, the fonts and the renderer for one application, then passes
 * events and frames through them. Both factories build in dependency order and return null with a
 * message when SDL or the target fails; the partly built Display then frees what it had.
 */
#include "Frontend/Display.h"

#include "Engine/Application.h"
#include "Engine/UI/CanvasSystem.h"
#include "Frontend/OffscreenTarget.h"

namespace Frontend {

Display::Display(Engine::Application& application) : app(application) {}

std::unique_ptr<Display> Display::OpenWindow(Engine::Application& app, const WindowSettings& settings,
                                             std::string& error) {
  std::unique_ptr<Display> display(new Display(app));
  display->sdl = std::make_unique<SdlSystem>(true);
  if (!display->sdl->Ok()) {
    error = display->sdl->Error();
    return nullptr;
  }
  std::unique_ptr<Window> made = Window::Create(settings, error);
  if (!made) return nullptr;
  // A plain pointer taken before ownership moves to target; it stays valid as long as target holds
  // the window.
  display->window = made.get();
  display->target = std::move(made);
  display->input = std::make_unique<InputBridge>(*display->window);
  display->input->UpdateScreen(app);
  display->StartFonts();
  display->StartRenderer();
  return display;
}

std::unique_ptr<Display> Display::OpenOffscreen(Engine::Application& app, std::string& error) {
  std::unique_ptr<Display> display(new Display(app));
  display->sdl = std::make_unique<SdlSystem>(false);
  if (!display->sdl->Ok()) {
    error = display->sdl->Error();
    return nullptr;
  }
  const Engine::Screen& screen = app.GetScreen();
  display->target = OffscreenTarget::Create(glm::ivec2(screen.Width(), screen.Height()), error);
  if (!display->target) return nullptr;
  display->StartFonts();
  display->StartRenderer();
  return display;
}

Display::~Display() {
  // Runs before the members are destroyed, so the application is not left with a dangling
  // measurer. One installed by someone else since then is left in place.
  if (measurer != nullptr && &app.Canvases().TextMeasurer() == measurer.get()) app.Canvases().SetTextMeasurer(nullptr);
}

void Display::StartFonts() {
  fonts = std::make_unique<FontLibrary>();
  if (!fonts->Ok()) {
    app.GetLogger().LogError(fonts->Error() + ": texts are not drawn (install fonts-dejavu-core)");
    // measurer stays null, which the destructor checks, but fonts stays set because StartRenderer
    // dereferences it.
    return;
  }
  measurer = std::make_unique<FontTextMeasurer>(*fonts);
  app.Canvases().SetTextMeasurer(measurer.get());
}

// Needs target and fonts to be set already.
void Display::StartRenderer() { renderer = std::make_unique<Renderer>(target->Renderer(), *fonts); }

void Display::PollEvents() {
  if (input != nullptr) input->Poll(app);
}

void Display::Draw() { renderer->Draw(app, target->OutputSize()); }

bool Display::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  return ReadPixels().SavePng(file, error);
}

}  // namespace Frontend
