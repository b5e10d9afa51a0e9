#pragma once
// A tab of the console's cheat window: pressing it raises OnSwitchTabButton with its index; the
// panel answers by showing that tab's buttons and dimming the other tabs (ChangeButtonAlfa).

#include <string>
#include <tuple>

#include "Engine/Core/Event.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteTabButton : public Engine::Component {
 public:
  void Init(const std::string& buttonTabTextValue, int tabIndex);
  void SwitchTabButton();
  void ChangeButtonAlfa(float alfa);

  int Index() const { return index; }
  std::string Title() const;
  // The alpha of its image; 0 without one.
  float Alfa() const;

  Engine::Event<int> OnSwitchTabButton;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buttonTabText", &GameplayTestSuiteTabButton::buttonTabText),
                      Engine::Field("buttonColor", &GameplayTestSuiteTabButton::buttonColor),
                      Engine::Field("button", &GameplayTestSuiteTabButton::button)};
  }

 private:
  Engine::Ref<Engine::UI::Text> buttonTabText;
  Engine::Ref<Engine::UI::Image> buttonColor;
  Engine::Ref<Engine::UI::Button> button;
  int index = 0;
  bool bound = false;
};

}  // namespace Quillfern::TestingGameplay
