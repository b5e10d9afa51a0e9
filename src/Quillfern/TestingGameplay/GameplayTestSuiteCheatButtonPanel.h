#pragma once
// The cheat window's content: one tab button per registered tab along tabButtonParent and, per
// tab, a container of its buttons under containerParent; one container shows at a time and its
// tab is drawn at pressedButtonAlfa, the others at noPressedButtonAlfa.
//
// Init builds everything once. UpdateButtons refreshes what exists (tab texts, and the title
// and callback of every button whose title it knows); tabs or buttons it does not know are not
// added. Titles are the keys of the buttons, so a title registered twice is refused with an
// error and that second button is not made.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Quillfern/TestingGameplay/ButtonInfo.h"

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteButton;
class GameplayTestSuiteButtonsContainer;
class GameplayTestSuiteTabButton;

class GameplayTestSuiteCheatButtonPanel : public Engine::Component {
 public:
  void Init(const std::vector<TabButtonInfo>& tabButtonInfos);
  void UpdateButtons(const std::vector<TabButtonInfo>& tabButtonInfos);
  void SwitchTabButton(int tabButtonIndex);

  const std::vector<Engine::Ref<GameplayTestSuiteTabButton>>& TabButtons() const { return tabButtonObjects; }
  const std::vector<Engine::Ref<GameplayTestSuiteButtonsContainer>>& ButtonContainers() const {
    return buttonContainers;
  }
  // The button of that title; null when there is none.
  GameplayTestSuiteButton* FindButton(const std::string& title) const;
  float PressedButtonAlfa() const { return pressedButtonAlfa; }
  float NoPressedButtonAlfa() const { return noPressedButtonAlfa; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("tabButtonTemplate", &GameplayTestSuiteCheatButtonPanel::tabButtonTemplate),
                      Engine::Field("buttonTemplate", &GameplayTestSuiteCheatButtonPanel::buttonTemplate),
                      Engine::Field("containerTemplate", &GameplayTestSuiteCheatButtonPanel::containerTemplate),
                      Engine::Field("tabButtonParent", &GameplayTestSuiteCheatButtonPanel::tabButtonParent),
                      Engine::Field("containerParent", &GameplayTestSuiteCheatButtonPanel::containerParent),
                      Engine::Field("pressedButtonAlfa", &GameplayTestSuiteCheatButtonPanel::pressedButtonAlfa),
                      Engine::Field("noPressedButtonAlfa", &GameplayTestSuiteCheatButtonPanel::noPressedButtonAlfa)};
  }

 private:
  Engine::Transform& ParentOr(const Engine::Ref<Engine::Transform>& parent) const;

  std::string tabButtonTemplate;
  std::string buttonTemplate;
  std::string containerTemplate;
  Engine::Ref<Engine::Transform> tabButtonParent;
  Engine::Ref<Engine::Transform> containerParent;
  float pressedButtonAlfa = 0.8f;
  float noPressedButtonAlfa = 0.6f;
  std::vector<Engine::Ref<GameplayTestSuiteTabButton>> tabButtonObjects;
  std::vector<Engine::Ref<GameplayTestSuiteButtonsContainer>> buttonContainers;
  std::map<std::string, Engine::Ref<GameplayTestSuiteButton>> buttons;
};

}  // namespace Quillfern::TestingGameplay
