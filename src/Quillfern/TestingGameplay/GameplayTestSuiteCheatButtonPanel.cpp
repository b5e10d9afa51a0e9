/*
 * Builds the tabs and buttons of the cheat window from registration data and later rebinds them to
 * new data. Init fills two lists that run in parallel, tab buttons and containers, plus a map from
 * title to button. SwitchTabButton uses a tab's position to index both lists, while UpdateButtons
 * and FindButton go through the map. Init comes first and runs once, because it appends to the
 * lists without clearing them.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteCheatButtonPanel.h"

#include "Engine/Log/Logger.h"
#include "Engine/Object/Transform.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButton.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteButtonsContainer.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteTabButton.h"

namespace Quillfern::TestingGameplay {

Engine::Transform& GameplayTestSuiteCheatButtonPanel::ParentOr(const Engine::Ref<Engine::Transform>& parent) const {
  if (Engine::Transform* found = parent.Get()) return *found;
  return GetTransform();
}

void GameplayTestSuiteCheatButtonPanel::Init(const std::vector<TabButtonInfo>& tabButtonInfos) {
  for (std::size_t i = 0; i < tabButtonInfos.size(); ++i) {
    const TabButtonInfo& tab = tabButtonInfos[i];
    Engine::GameObject* tabObject = Instantiate(tabButtonTemplate, &ParentOr(tabButtonParent));
    auto* tabButton = tabObject != nullptr ? tabObject->GetComponent<GameplayTestSuiteTabButton>() : nullptr;
    Engine::GameObject* containerObject = Instantiate(containerTemplate, &ParentOr(containerParent));
    auto* container =
        containerObject != nullptr ? containerObject->GetComponent<GameplayTestSuiteButtonsContainer>() : nullptr;
    // Both lists grow only after this check, so one index refers to the button and the container
    // of the same tab.
    if (tabButton == nullptr || container == nullptr) {
      GetLogger().LogError("GameplayTestSuiteCheatButtonPanel: the tab or container template has no view", this);
      return;
    }
    // Named after the tab, so a test or a scripted press finds "Tabs/Resources" by its path.
    tabObject->SetName(tab.Name);
    containerObject->SetName(tab.Name);
    tabButton->Init(tab.Name, static_cast<int>(i));
    tabButton->OnSwitchTabButton.Add(this, &GameplayTestSuiteCheatButtonPanel::SwitchTabButton);
    // Pages start hidden; the SwitchTabButton call at the end of Init shows the first.
    containerObject->SetActive(false);
    tabButtonObjects.emplace_back(tabButton);
    buttonContainers.emplace_back(container);
    for (const ButtonInfo& info : tab.TestButtonsByTab) {
      // The map spans all tabs, so a title must be unique across the whole window and not just
      // within its tab.
      if (buttons.count(info.TitleText) != 0) {
        GetLogger().LogError("GameplayTestSuiteCheatButtonPanel: a button titled \"" + info.TitleText +
                                 "\" exists already; titles must be unique",
                             this);
        continue;
      }
      Engine::GameObject* buttonObject = Instantiate(buttonTemplate, &container->ButtonsParent());
      auto* button = buttonObject != nullptr ? buttonObject->GetComponent<GameplayTestSuiteButton>() : nullptr;
      if (button == nullptr) {
        GetLogger().LogError("GameplayTestSuiteCheatButtonPanel: the button template has no view", this);
        continue;
      }
      buttonObject->SetName(info.TitleText);
      button->Init(info.TitleText, info.ButtonCallback);
      buttons.emplace(info.TitleText, button);
    }
  }
  // With no tabs registered there is no first page to show.
  if (!buttonContainers.empty()) SwitchTabButton(0);
}

// Hides and dims everything first and then brings out one tab, so it needs no record of the
// previous choice. With three tabs, index 1 leaves only the second page active; an index of 3 or
// -1 leaves all pages hidden.
void GameplayTestSuiteCheatButtonPanel::SwitchTabButton(int tabButtonIndex) {
  for (const auto& container : buttonContainers) {
    if (auto* found = container.Get()) found->GetGameObject().SetActive(false);
  }
  for (const auto& tab : tabButtonObjects) {
    if (auto* found = tab.Get()) found->ChangeButtonAlfa(noPressedButtonAlfa);
  }
  // The test for a negative index comes before the cast, which would turn -1 into a huge unsigned
  // number.
  if (tabButtonIndex < 0 || static_cast<std::size_t>(tabButtonIndex) >= buttonContainers.size()) return;
  const auto index = static_cast<std::size_t>(tabButtonIndex);
  if (auto* container = buttonContainers[index].Get()) container->GetGameObject().SetActive(true);
  if (auto* tab = tabButtonObjects[index].Get()) tab->ChangeButtonAlfa(pressedButtonAlfa);
}

// Tabs are matched by position but buttons by title. A known title listed under another tab gets
// its new callback, yet its button stays on the page where Init made it.
void GameplayTestSuiteCheatButtonPanel::UpdateButtons(const std::vector<TabButtonInfo>& tabButtonInfos) {
  for (std::size_t i = 0; i < tabButtonInfos.size(); ++i) {
    if (i < tabButtonObjects.size()) {
      if (auto* tab = tabButtonObjects[i].Get()) tab->Init(tabButtonInfos[i].Name, static_cast<int>(i));
    }
    for (const ButtonInfo& info : tabButtonInfos[i].TestButtonsByTab) {
      const auto found = buttons.find(info.TitleText);
      if (found == buttons.end()) continue;
      if (auto* button = found->second.Get()) button->Init(info.TitleText, info.ButtonCallback);
    }
  }
}

// Also null when the title is known but its reference no longer resolves to a button.
GameplayTestSuiteButton* GameplayTestSuiteCheatButtonPanel::FindButton(const std::string& title) const {
  const auto found = buttons.find(title);
  return found != buttons.end() ? found->second.Get() : nullptr;
}

}  // namespace Quillfern::TestingGameplay
