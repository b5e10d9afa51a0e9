/*
 * Hands out log rows, making them from the template or recycling them. PopLogView takes a row from
 * CreateLogViewItem and activates it; a recycled row keeps its former message until its Init runs.
 * activePoolLog runs from the row handed out longest ago to the newest, and the search for a row
 * to reuse depends on that order.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemsManager.h"

#include <algorithm>

#include "Engine/Log/Logger.h"
#include "Engine/Object/Transform.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteConsole.h"
#include "Quillfern/TestingGameplay/GameplayTestSuiteLogItemView.h"

namespace Quillfern::TestingGameplay {

void GameplayTestSuiteLogItemsManager::Init() { activePoolLog.clear(); }

GameplayTestSuiteLogItemView* GameplayTestSuiteLogItemsManager::CreateLogViewItem() {
  // Rows destroyed from outside drop out rather than leave holes.
  std::erase_if(activePoolLog, [](const Engine::Ref<GameplayTestSuiteLogItemView>& view) { return !view.Get(); });
  // The test is strictly greater, so the pool grows to 101 rows before a request can reuse one.
  if (activePoolLog.size() > MaxLog) {
    auto reusable = std::find_if(activePoolLog.begin(), activePoolLog.end(), [](const auto& view) {
      // Get() is dereferenced unchecked, which relies on the erase above. An Assert row counts as
      // reusable although its mark is red.
      return !IsKeptLog(view.Get()->LogType());
    });
    if (reusable == activePoolLog.end() && activePoolLog.size() > GameplayTestSuiteConsole::MaxKeptLog) {
      reusable = activePoolLog.begin();
    }
    if (reusable != activePoolLog.end()) {
      GameplayTestSuiteLogItemView* view = reusable->Get();
      view->GetTransform().SetAsLastSibling();
      view->ResetStateObject();
      // erase invalidates the iterator, so view was taken first; adding it back at the end marks
      // it as the newest, matching its place among the siblings.
      activePoolLog.erase(reusable);
      activePoolLog.emplace_back(view);
      return view;
    }
  }
  Engine::Transform* parent = logViewParent.Get();
  Engine::GameObject* made = Instantiate(logItemTemplate, parent != nullptr ? parent : &GetTransform());
  auto* view = made != nullptr ? made->GetComponent<GameplayTestSuiteLogItemView>() : nullptr;
  if (view == nullptr) {
    GetLogger().LogError("GameplayTestSuiteLogItemsManager: the log item template has no view", this);
    if (made != nullptr) Destroy(made);
    return nullptr;
  }
  made->SetActive(false);
  activePoolLog.emplace_back(view);
  return view;
}

GameplayTestSuiteLogItemView* GameplayTestSuiteLogItemsManager::PopLogView() {
  GameplayTestSuiteLogItemView* view = CreateLogViewItem();
  if (view != nullptr) view->GetGameObject().SetActive(true);
  return view;
}

void GameplayTestSuiteLogItemsManager::PushLogView(GameplayTestSuiteLogItemView& view) {
  view.GetGameObject().SetActive(false);
}

void GameplayTestSuiteLogItemsManager::ClearLogs() {
  // Hidden rows stay in the pool and still count towards its size.
  for (auto it = activePoolLog.rbegin(); it != activePoolLog.rend(); ++it) {
    if (auto* view = it->Get()) PushLogView(*view);
  }
}

}  // namespace Quillfern::TestingGameplay
