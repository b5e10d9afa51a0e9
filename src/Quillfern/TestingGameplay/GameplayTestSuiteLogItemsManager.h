#pragma once
// The pool of log rows under logViewParent. Once more than MaxLog rows exist, a new message
// reuses the oldest row that shows neither an Error nor an Exception (moved to the end of the
// list, so the list stays in arrival order); when every row shows one, a new row is made, as
// the console itself keeps every error, up to GameplayTestSuiteConsole::MaxKeptLog rows, after
// which the oldest row is reused whatever it shows.

#include <cstddef>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteLogItemView;

class GameplayTestSuiteLogItemsManager : public Engine::Component {
 public:
  static constexpr std::size_t MaxLog = 100;

  void Init();
  GameplayTestSuiteLogItemView* CreateLogViewItem();
  GameplayTestSuiteLogItemView* PopLogView();
  void PushLogView(GameplayTestSuiteLogItemView& view);
  void ClearLogs();

  const std::vector<Engine::Ref<GameplayTestSuiteLogItemView>>& ActivePoolLog() const { return activePoolLog; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("logItemTemplate", &GameplayTestSuiteLogItemsManager::logItemTemplate),
                      Engine::Field("logViewParent", &GameplayTestSuiteLogItemsManager::logViewParent)};
  }

 private:
  std::string logItemTemplate;
  Engine::Ref<Engine::Transform> logViewParent;
  std::vector<Engine::Ref<GameplayTestSuiteLogItemView>> activePoolLog;
};

}  // namespace Quillfern::TestingGameplay
