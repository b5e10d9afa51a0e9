#pragma once
// One cheat button of the console: its title and the callback it runs when pressed. Init
// replaces both, so a registration made again when a location restarts reaches the new
// location's services through the same button.

#include <functional>
#include <string>
#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteButton : public Engine::Component {
 public:
  void Init(const std::string& buttonText, std::function<void()> callback);
  void OnClick();

  const std::string& Title() const { return title; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buttonText", &GameplayTestSuiteButton::buttonText),
                      Engine::Field("button", &GameplayTestSuiteButton::button)};
  }

 private:
  Engine::Ref<Engine::UI::Text> buttonText;
  Engine::Ref<Engine::UI::Button> button;
  std::function<void()> buttonCallback;
  std::string title;
  bool bound = false;
};

}  // namespace Quillfern::TestingGameplay
