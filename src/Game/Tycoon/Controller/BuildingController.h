#pragma once
// BuildingController: one building of the location scene, from not built to its last level.
// BuildingsController calls Init once at the tycoon start; from then on:
//
//   - the panel (a BuildingUI made from its template over the building) shows the product's
//     stock, the speed ("+{0:0}/min": Amount / Time of the level x workers x 60), the workers
//     ("{0}/{1}" of workerCountMax), the progress within the rank and a button whose header
//     and price follow the state:
//
//       state            header     price            fill                       info/workers
//       NotBuilt         Buy        rank 0 price     (progress hidden)          hidden
//       BuildInProgress  Buy        rank price       0                          hidden
//       ReadyForUpgrade  Upgrade    level price      (level-start)/(cap-start)  shown
//       ReadyForRankUp   Rank Up    rank price       1                          shown
//       MaxLevel         Upgrade    MAX              1                          shown
//
//     The state comes from the saved rank and level: MaxLevel once the level reaches the
//     last level record (whatever the rank), else NotBuilt at rank 0, else ReadyForUpgrade
//     below the rank's cap level, else ReadyForRankUp. The button takes the alternative
//     colour for a rank-up and the disabled colour at MaxLevel or when the stock does not
//     cover the price (it stays clickable: a click the stock cannot pay does nothing); every
//     change of the stock (an amount, an id added or removed) colours it again;
//   - a click pays the price (the building messages of the price procedure) and buys (rank
//     0 -> 1), ranks up or levels up; rank and level are saved in the tycoon slot at once;
//   - the plus and minus buttons assign an idle worker to a free work place (up to
//     workerCountMax) or send one back to the idle area;
//   - each assigned figure runs the work cycle of the building's WorkProcessController: the
//     cycle time is the level's Time when the figure starts (a later level change leaves a
//     running figure's time alone), a bubble over the figure shows its progress, and each
//     delivery adds the current level's Amount of the product to the stock and flies a label.
//
// A missing level or rank record that the state needs is a table fault: it is logged and the
// refresh stops there, leaving the rest of the location working. The panel's texts are drawn
// again when the language changes. Destroying the building drops every subscription it made.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Object/Transform.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Economy/Data/KeyValueItem.h"
#include "Game/Tycoon/Controller/BuildingState.h"
#include "Game/Tycoon/Controller/WorkProcessController.h"
#include "Game/Tycoon/UI/WorkerUI.h"
#include "Game/Tycoon/View/BuildingView.h"
#include "Game/Tycoon/View/WorkerView.h"

namespace Game::Economy::Controller {
class FlyingResourcesController;
class ResourcesController;
}  // namespace Game::Economy::Controller
namespace Game::Economy::Data {
class EconomySlot;
class ResourcesInfo;
struct ResourceInfo;
}  // namespace Game::Economy::Data
namespace Game::Tycoon::Data {
class BuildingData;
struct BuildingInfo;
struct LevelInfo;
struct RankInfo;
class TycoonSlot;
}  // namespace Game::Tycoon::Data
namespace Game::Tycoon::UI {
class BuildingUI;
}  // namespace Game::Tycoon::UI

namespace Game::Tycoon::Controller {

class WorkersController;

class BuildingController : public Engine::Component {
 public:
  using WorkersCountChangedEvent = Engine::Event<int>;

  void Construct(Engine::DI::Resolver& resolver);

  void Init(Data::TycoonSlot* tycoonSlot, std::shared_ptr<Data::BuildingData> buildingData,
            std::shared_ptr<const Data::BuildingInfo> buildingInfo, WorkersController* workersController,
            Economy::Data::EconomySlot* economySlot, Economy::Data::ResourcesInfo* resourcesInfo,
            Economy::Controller::ResourcesController* resourcesController);

  // The building's id as its view has it; empty without a view.
  std::string Id() const;
  // The panel; null before Init.
  Game::Tycoon::UI::BuildingUI* BuildingUI() const;
  // The saved rank is above 0.
  bool IsBuilt() const;
  // The building's worker count after each assignment or removal.
  WorkersCountChangedEvent& OnWorkersCountChangedEvent() { return onWorkersCountChanged; }

  BuildingState CurrentState() const { return currentState; }
  int CurrentRank() const { return currentRank; }
  int CurrentLevel() const { return currentLevel; }
  int CurrentWorkersCount() const { return currentWorkersCount; }
  float CurrentSpeed() const { return currentSpeed; }
  // The price of the next action; false at MaxLevel (there is none).
  bool HasPrice() const { return hasPrice; }
  const std::vector<Economy::Data::KeyValueItem>& CurrentPrice() const { return currentPrice; }
  const std::string& CurrentPriceString() const { return currentPriceString; }
  int WorkerCountMax() const { return workerCountMax; }
  View::BuildingView* GetBuildingView() const { return buildingView.Get(); }
  WorkProcessController* GetWorkProcessController() const { return workProcessController.Get(); }
  // The bubbles over the figures working now, in the order their circles started.
  const std::vector<Engine::Ref<UI::WorkerUI>>& WorkerUIList() const { return workerUIList; }

  // Whether the stock covers the price; no price (MaxLevel) or an empty one is logged.
  bool HasEnoughResources() const;
  // What the panel's button, plus and minus do; public for the tutorial and the tests.
  void OnButtonClickHandler();
  void OnChangeWorkersCountHandler(int delta);

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buildingView", &BuildingController::buildingView),
                      Engine::Field("workProcessController", &BuildingController::workProcessController),
                      Engine::Field("workerCountMax", &BuildingController::workerCountMax),
                      Engine::Field("buildingUITemplate", &BuildingController::buildingUITemplate),
                      Engine::Field("workerUITemplate", &BuildingController::workerUITemplate),
                      Engine::Field("buildingsOverlaysParent", &BuildingController::buildingsOverlaysParent),
                      Engine::Field("unitsOverlaysParent", &BuildingController::unitsOverlaysParent)};
  }

 protected:
  void OnDestroy() override;

 private:
  void RefreshFull();
  bool RefreshRecords();
  void RefreshPanel();
  void RefreshWorkers();
  void RefreshButtonColor();
  void RefreshAmount();
  void RankUp();
  void LevelUp();
  void OnResourceChanged(const std::string& resource, double amount);
  void Unsubscribe();
  bool TryAddWorker();
  bool TryRemoveWorker();
  void ListenToArrival(View::WorkerView& figure);
  void StopListeningToArrival(View::WorkerView& figure);
  void OnWorkerReached(View::WorkerView& figure);
  void OnResourceCircleStarts(View::WorkerView& figure);
  void OnResourceCircleChanged(View::WorkerView& figure, float progress);
  void OnResourceCircleDone(View::WorkerView& figure);
  void OnResourceUnloaded(View::WorkerView& figure);
  UI::WorkerUI* TakeBubble();
  void RemoveBubble(int figureIndex);

  Engine::Ref<View::BuildingView> buildingView;
  Engine::Ref<WorkProcessController> workProcessController;
  int workerCountMax = 3;
  std::string buildingUITemplate = "Tycoon/BuildingUI";
  std::string workerUITemplate = "Tycoon/WorkerUI";
  Engine::Ref<Engine::Transform> buildingsOverlaysParent;
  Engine::Ref<Engine::Transform> unitsOverlaysParent;

  Economy::Controller::FlyingResourcesController* flyingResourcesController = nullptr;
  Data::TycoonSlot* tycoonSlot = nullptr;
  std::shared_ptr<Data::BuildingData> buildingData;
  std::shared_ptr<const Data::BuildingInfo> buildingInfo;
  WorkersController* workersController = nullptr;
  Economy::Data::EconomySlot* economySlot = nullptr;
  Economy::Data::ResourcesInfo* resourcesInfo = nullptr;
  Economy::Controller::ResourcesController* resourcesController = nullptr;

  std::string id;
  std::string product;
  const Economy::Data::ResourceInfo* resourceInfo = nullptr;
  Engine::Ref<UI::BuildingUI> buildingUI;
  std::vector<Engine::Ref<UI::WorkerUI>> workerUIList;
  // Bubbles of finished circles, hidden and kept for the next circles to start.
  std::vector<Engine::Ref<UI::WorkerUI>> idleBubbles;
  // The figures whose next arrival this building waits for.
  struct ListenedFigure {
    Engine::Ref<View::WorkerView> Figure;
    Engine::ListenerId Listener = 0;
  };
  std::vector<ListenedFigure> listenedFigures;
  BuildingState currentState = BuildingState::None;
  bool hasPrice = false;
  std::vector<Economy::Data::KeyValueItem> currentPrice;
  std::string currentPriceString;
  int currentRank = 0;
  int currentLevel = 0;
  const Data::LevelInfo* currentLevelInfo = nullptr;
  int upgradeStartLevel = 0;
  int upgradeTargetLevel = 0;
  int upgradeMaxLevel = 0;
  const Data::RankInfo* prevRankInfo = nullptr;
  const Data::RankInfo* currentRankInfo = nullptr;
  double currentResAmount = 0;
  int currentWorkersCount = 0;
  float currentSpeed = 0;
  std::string currentWorkersInfo;
  bool subscribed = false;
  // The last refresh found every record it needed, so the panel can be drawn again.
  bool recordsValid = false;
  Engine::Subscription languageChanged;

  WorkersCountChangedEvent onWorkersCountChanged;
};

}  // namespace Game::Tycoon::Controller
