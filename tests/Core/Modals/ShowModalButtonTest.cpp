/*
 * Checks the component that opens a modal when its control is used. Each test calls Start() first,
 * then Place() loads a control from JSON into an additional scene and injects the component from
 * the application scope. The control is then pressed or toggled, and the outcome is read from the
 * controller's stack after a Step() or from the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Core/Modals/ModalsFixture.h"
#include "Core/Modals/UI/ShowModalButton.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"

namespace ShowModalButtonTests {

using Core::Modals::UI::ShowModalButton;
using ModalsTesting::ModalsFixture;

// The form is the full type name, a comma, then the assembly name.
constexpr const char* CanvasModalType = "Core.Modals.UI.CanvasModal, Core.Modals";

class ShowModalButtonTest : public ModalsFixture {
 protected:
  ShowModalButtonTest() {
    // The button reads its templates from this asset, which Place() names as "Modals/Info"; the
    // fixture's own ModalsInfo is given no templates in these tests.
    content.Write("assets/Modals/Info.json", R"({"$type": "ModalsInfo", "modalTemplates": ["Modal"]})");
  }

  // A control of the given type with a ShowModalButton asking for descriptor, injected from
  // the application scope.
  ShowModalButton& Place(const std::string& control, const std::string& descriptor) {
    const std::string text = R"({"objects": [{"name": "Control", "components": [{"type": "RectTransform"}, {"type": ")" +
                             control + R"("}, {"type": "ShowModalButton", "modal": {"type": ")" + descriptor +
                             R"("}, "modalsInfo": "Modals/Info"}]}]})";
    // Loaded additively so that the scene opened by Start() stays.
    const auto loaded =
        app.Scenes().LoadSceneFromText("Controls", text, "Controls.json", Engine::LoadSceneMode::Additive);
    EXPECT_TRUE(loaded.Loaded) << loaded.Error;
    // The lookup is by type alone, so a test that places several controls has to destroy each one
    // before the next.
    auto* placed = app.Scenes().FindObjectOfType<ShowModalButton>(true);
    // The component comes from a scene and was never registered in the scope, so it is injected by
    // hand. The scope exists only after Start().
    scope->InjectUnregistered([&](Engine::DI::Resolver& resolver) { placed->Inject(resolver); });
    return *placed;
  }
};

TEST_F(ShowModalButtonTest, AButtonOpensANewModalOnEveryPress) {
  Start();
  ShowModalButton& button = Place("Button", CanvasModalType);
  button.GetComponent<Engine::UI::Button>()->Press();
  // The second press comes before the first modal has started, and still opens a modal of its own.
  button.GetComponent<Engine::UI::Button>()->Press();
  Step();
  EXPECT_EQ(controller->Stack().size(), 2u);
  EXPECT_THAT(log.messages, testing::IsEmpty());
}

TEST_F(ShowModalButtonTest, AToggleOpensAModalWhenSwitchedOn) {
  Start();
  ShowModalButton& button = Place("Toggle", CanvasModalType);
  auto* toggle = button.GetComponent<Engine::UI::Toggle>();
  toggle->SetIsOn(true);
  // Switching off must open nothing, hence one modal and not two.
  toggle->SetIsOn(false);
  Step();
  EXPECT_EQ(controller->Stack().size(), 1u);
}

TEST_F(ShowModalButtonTest, ReportsTypesItCannotShowAndControlsItCannotBind) {
  Start();
  struct Case {
    std::string control;
    std::string descriptor;
    std::string warning;
    std::string error;  // at the press
  };
  // An empty warning or error means that nothing of that level may be logged. An unsuitable
  // control is reported while it is placed, a type that cannot be shown only at the press.
  const std::vector<Case> cases = {
      {"Button", "No.Such.Modal, Core.Modals", "", "Cannot show modal of type 'No.Such.Modal, Core.Modals'"},
      // Resolves, but the registry has no template for it.
      {"Button", "Core.Modals.UI.ShowModalButton, Core.Modals", "",
       "Cannot show modal of type 'Core.Modals.UI.ShowModalButton, Core.Modals'"},
      {"Selectable", CanvasModalType, "Selectable type is not supported", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descriptor);
    // Cleared before Place(), since the warning about the control is logged during it.
    log.messages.clear();
    ShowModalButton& button = Place(c.control, c.descriptor);
    EXPECT_EQ(log.Warnings(), c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    // The Selectable case has no Button to press, so its warning is all it leaves.
    if (auto* press = button.GetComponent<Engine::UI::Button>()) press->Press();
    EXPECT_EQ(log.Errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    // Gone after the Step(), so the next Place() finds its own button.
    Engine::Object::Destroy(&button.GetGameObject());
    Step();
  }
  EXPECT_TRUE(controller->Stack().empty());
}

TEST_F(ShowModalButtonTest, WithoutATypeNothingIsBoundAndShowSaysNull) {
  Start();
  ShowModalButton& button = Place("Button", "");
  // With no type to show, the press reaches no handler, so not even an error appears.
  button.GetComponent<Engine::UI::Button>()->Press();
  EXPECT_THAT(log.messages, testing::IsEmpty());
  // Called directly, Show() does report, and a blank type reads as 'null' in the message.
  button.Show();
  EXPECT_THAT(log.Errors(), testing::ElementsAre("Cannot show modal of type 'null'"));
}

}  // namespace ShowModalButtonTests
