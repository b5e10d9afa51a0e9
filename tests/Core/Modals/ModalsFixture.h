#pragma once
// A headless application with the modal module registered, an empty scene to open modals in,
// and a hand-built application scope holding a ModalsController over CanvasModal and the
// ModalsInfo the test fills. Modal templates are written into the test's content folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "Core/CoreComponents.h"
#include "Core/Modals/ModalsController.h"
#include "Core/Modals/ModalsInfo.h"
#include "Core/Modals/UI/CanvasModal.h"
#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/DI/ContainerBuilder.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

namespace ModalsTesting {

using Controller = Core::Modals::ModalsController<Core::Modals::UI::CanvasModal>;

// A canvas modal and nothing else; a tap on its background closes it.
inline constexpr std::string_view PlainModal = R"({"name": "Modal", "components": [
  {"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasGroup"},
  {"type": "CanvasModal", "tapableBackground": "Background:Button"}],
  "children": [{"name": "Background", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]})";

class ModalsFixture : public testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  ModalsFixture() : app(TestSupport::SettingsFor(content.Path())), log(app.GetLogger()) {
    Core::RegisterCoreComponents(app.Components());
    Core::RegisterCoreAssets(app.Assets());
    WriteTemplate("Modal", PlainModal);
    info = std::make_unique<Core::Modals::ModalsInfo>();
  }
  ~ModalsFixture() override {
    // Modals pop themselves from the controller as they go: the scene goes first.
    app.Scenes().UnloadAll();
    scope.reset();
  }

  void WriteTemplate(const std::string& name, std::string_view text) {
    content.Write("templates/" + name + ".json", text);
  }

  // Builds the application scope; call after the test has set up info and its templates.
  Controller& Start() {
    const auto loaded = app.Scenes().LoadSceneFromText("Modals", R"({"objects": []})", "Modals.json");
    EXPECT_TRUE(loaded.Loaded) << loaded.Error;
    Engine::DI::ContainerBuilder builder;
    builder.RegisterInstance(*info).AsSelf();
    builder.Register<Controller>().As<Core::Modals::IModalsController>().AsSelf().AsEntryPoint();
    scope = builder.Build();
    controller = &scope->Resolve<Controller>();
    scope->Start();
    return *controller;
  }

  Core::Modals::UI::CanvasModal& Open(const std::string& modalTemplate = "Modal") {
    Core::Modals::IModal* modal = controller->Show(modalTemplate);
    EXPECT_NE(modal, nullptr);
    return dynamic_cast<Core::Modals::UI::CanvasModal&>(*modal);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(Frame);
  }

  TestSupport::TempDir content;
  Engine::Application app;
  TestSupport::LogCapture log;
  std::unique_ptr<Core::Modals::ModalsInfo> info;
  std::unique_ptr<Engine::DI::Scope> scope;
  Controller* controller = nullptr;
};

}  // namespace ModalsTesting
