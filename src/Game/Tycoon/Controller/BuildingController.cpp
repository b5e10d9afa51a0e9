/*
 * Runs one building: its rank and level, its price button, its workers and the goods they deliver.
 * Init takes the records, builds the panel, restores saved workers and subscribes to events; after
 * that handlers do the work. A click pays and then raises rank or level, and RefreshFull derives
 * state, price and panel again from the records. A worker's cycle goes from arrival to StartWork,
 * through the circle events that drive a progress bubble, to the unloading that credits the
 * product and listens for the next arrival. Unsubscribe undoes the event wiring for both a
 * repeated Init and destruction.
 */
#include "Game/Tycoon/Controller/BuildingController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Engine/Log/Logger.h"
#include "Engine/Object/GameObject.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/Controller/PriceMessages.h"
#include "Game/Economy/Controller/ResourcesController.h"
#include "Game/Economy/Data/EconomySlot.h"
#include "Game/Economy/Data/ResourcesInfo.h"
#include "Game/Tycoon/Data/BuildingData.h"
#include "Game/Tycoon/Data/BuildingInfo.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/UI/BuildingTexts.h"
#include "Game/Tycoon/UI/BuildingUI.h"
#include "Game/Tycoon/View/BuildingView.h"
#include "Quillfern/Localization/Localizator.h"

namespace Game::Tycoon::Controller {

using Economy::Data::KeyValueItem;

namespace BuildingControllerDetail {

// The stock shown on the panel, as a whole number that fits.
int WholeAmount(double amount) {
  // Written as a negated comparison so that NaN also gives 0, along with zero and negative
  // amounts.
  if (!(amount > 0)) return 0;
  // The limit is tested before the cast, since converting a double outside the range of int is
  // undefined. Below it the fraction is cut off, so 12.9 shows as 12.
  if (amount >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(amount);
}

}  // namespace BuildingControllerDetail

void BuildingController::Construct(Engine::DI::Resolver& resolver) {
  // May stay null; deliveries are then still credited, just without the flying display.
  flyingResourcesController = resolver.TryResolve<Economy::Controller::FlyingResourcesController>();
}

// Read from the view rather than from the id field, so it answers before Init has run; without a
// view it is empty.
std::string BuildingController::Id() const {
  const View::BuildingView* view = buildingView.Get();
  return view != nullptr ? view->Id() : std::string();
}

UI::BuildingUI* BuildingController::BuildingUI() const { return buildingUI.Get(); }

bool BuildingController::IsBuilt() const { return buildingData != nullptr && buildingData->Rank > 0; }

void BuildingController::Init(Data::TycoonSlot* tycoon, std::shared_ptr<Data::BuildingData> data,
                              std::shared_ptr<const Data::BuildingInfo> info, WorkersController* workers,
                              Economy::Data::EconomySlot* economy, Economy::Data::ResourcesInfo* catalogue,
                              Economy::Controller::ResourcesController* resources) {
  // Must come before the fields are replaced: the handlers sit on the old resources controller,
  // which could no longer be reached once the pointer is overwritten.
  Unsubscribe();
  tycoonSlot = tycoon;
  buildingData = std::move(data);
  buildingInfo = std::move(info);
  workersController = workers;
  economySlot = economy;
  resourcesInfo = catalogue;
  resourcesController = resources;
  if (buildingData == nullptr || buildingInfo == nullptr) {
    GetLogger().LogError("BuildingController: Init without a building record", this);
    return;
  }
  Engine::Logger& log = GetLogger();

  currentRank = buildingData->Rank;
  View::BuildingView* view = buildingView.Get();
  if (view != nullptr) {
    // The work places are set up before the saved workers further down claim them.
    if (Controller::WorkerPlacesController* places = view->PointsController()) places->Init();
    view->Refresh(currentRank);
  }

  // A repeated Init replaces the panel, so the previous one is destroyed first and the building
  // never shows two.
  if (UI::BuildingUI* old = buildingUI.Get()) Destroy(&old->GetGameObject());
  // The panel may fail to appear, which is why each later use asks buildingUI again and skips a
  // null.
  if (Engine::GameObject* panel = Instantiate(buildingUITemplate, buildingsOverlaysParent.Get())) {
    buildingUI = panel->GetComponent<UI::BuildingUI>();
    if (!buildingUI) {
      log.LogError("BuildingController: the template " + buildingUITemplate + " has no BuildingUI", this);
      Destroy(panel);
    }
  }
  id = buildingInfo->Id;
  product = buildingInfo->Product;
  // Cleared first, so that without a catalogue no record from an earlier Init lingers; bubbles
  // then get an empty icon.
  resourceInfo = nullptr;
  std::string icon;
  if (resourcesInfo == nullptr || !resourcesInfo->TryGetResourceInfo(product, resourceInfo)) {
    log.LogError("Not found icon for " + product, this);
  } else {
    icon = resourceInfo->icon;
  }
  // Needed before RefreshFull, which compares the level with it and uses it as the target when no
  // further rank record exists.
  upgradeMaxLevel = buildingInfo->GetLevelMax();

  if (UI::BuildingUI* panel = buildingUI.Get()) panel->Init(&GetTransform(), id, icon);

  // Comes after the panel is created and before workers are restored, so the panel has something
  // to show and currentLevelInfo is set when a figure arrives.
  RefreshFull();

  // The saved assignments: each worker of this building gets a work place and an idle figure,
  // the saved data left as it is.
  const int savedWorkers = tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCountOnBuilding(id) : 0;
  for (int i = 0; i < savedWorkers && workersController != nullptr && view != nullptr; ++i) {
    View::WorkerPlaceView* place = nullptr;
    // Stops at the first worker without a work place, so fewer figures than the saved count can
    // appear; the count itself is not changed.
    if (!view->TryAddWorker(place)) break;
    View::WorkerView* figure = nullptr;
    const Controller::WorkerPlacesController* places = view->PointsController();
    if (!workersController->TrySetWorkerOnBuilding(id, place, places != nullptr ? places->UnloadPoint() : nullptr, false,
                                                   figure)) {
      // TryAddWorker has already claimed the place, so it is given back when no figure could be
      // assigned.
      place->SetBusy(false);
      break;
    }
    ListenToArrival(*figure);
  }

  double amount = 0;
  if (economySlot == nullptr || !economySlot->TryGetResource(product, amount)) {
    log.LogError("Not found " + product + " in EconomySlot", this);
  }
  // Starts from 0 when the slot has no entry for the product; the failed lookup is logged but Init
  // carries on.
  currentResAmount = amount;
  if (UI::BuildingUI* panel = buildingUI.Get()) panel->RefreshAmount(BuildingControllerDetail::WholeAmount(amount));

  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->OnButtonClickEvent().Add(this, &BuildingController::OnButtonClickHandler);
    panel->OnChangeWorkersCountClickEvent().Add(this, &BuildingController::OnChangeWorkersCountHandler);
  }
  if (WorkProcessController* processes = workProcessController.Get()) {
    processes->OnResourceCircleStartsEvent.Add(this, &BuildingController::OnResourceCircleStarts);
    processes->OnResourceCircleChangedEvent.Add(this, &BuildingController::OnResourceCircleChanged);
    processes->OnResourceCircleDoneEvent.Add(this, &BuildingController::OnResourceCircleDone);
    processes->OnResourceUnloadedEvent.Add(this, &BuildingController::OnResourceUnloaded);
  }
  if (resourcesController != nullptr) {
    if (resourcesController->GetEconomySlot() != nullptr) {
      double stored = 0;
      if (!resourcesController->GetEconomySlot()->TryGetResource(product, stored)) {
        // Gives a product unknown to the stock an entry of 0. This happens before the handlers
        // below are added, so the building does not react to its own entry.
        resourcesController->TryAddResource(product, 0);
      }
    }
    // Added and removed ids change what the stock covers as much as a changed amount does.
    resourcesController->OnResourceChanged().Add(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceAdded().Add(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceRemoved().Add(this, &BuildingController::OnResourceChanged);
  }
  // RefreshPanel reads the price and level records, so a language change redraws the panel only if
  // the last RefreshRecords succeeded.
  languageChanged = Engine::Subscribe(Quillfern::Localization::Localizator::OnLanguageChanged(), [this] {
    if (recordsValid) RefreshPanel();
  });
  subscribed = true;
}

// Unsubscribes first, while the panel can still be reached to take its handlers off, and then
// destroys the panel and both the showing and the idle bubbles.
void BuildingController::OnDestroy() {
  Unsubscribe();
  // A building taken out of a running location takes its panel and bubbles with it; when the
  // whole location unloads they are already on their way.
  if (UI::BuildingUI* panel = buildingUI.Get()) Destroy(&panel->GetGameObject());
  for (const Engine::Ref<UI::WorkerUI>& entry : workerUIList) {
    if (UI::WorkerUI* bubble = entry.Get()) Destroy(&bubble->GetGameObject());
  }
  workerUIList.clear();
  for (const Engine::Ref<UI::WorkerUI>& entry : idleBubbles) {
    if (UI::WorkerUI* bubble = entry.Get()) Destroy(&bubble->GetGameObject());
  }
  idleBubbles.clear();
}

// Can be called repeatedly. Arrival listeners and the language subscription are released
// regardless of the subscribed flag, since they have their own records; the flag guards only the
// handlers Init adds to the other objects. Every Add in Init needs its matching Remove here, or a
// repeated Init would leave the handler attached twice.
void BuildingController::Unsubscribe() {
  for (const ListenedFigure& listened : listenedFigures) {
    if (View::WorkerView* figure = listened.Figure.Get()) figure->OnDestinationReachedEvent.Remove(listened.Listener);
  }
  listenedFigures.clear();
  languageChanged.Reset();
  if (!subscribed) return;
  subscribed = false;
  if (WorkProcessController* processes = workProcessController.Get()) {
    processes->OnResourceCircleStartsEvent.Remove(this, &BuildingController::OnResourceCircleStarts);
    processes->OnResourceCircleChangedEvent.Remove(this, &BuildingController::OnResourceCircleChanged);
    processes->OnResourceCircleDoneEvent.Remove(this, &BuildingController::OnResourceCircleDone);
    processes->OnResourceUnloadedEvent.Remove(this, &BuildingController::OnResourceUnloaded);
  }
  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->OnButtonClickEvent().Remove(this, &BuildingController::OnButtonClickHandler);
    panel->OnChangeWorkersCountClickEvent().Remove(this, &BuildingController::OnChangeWorkersCountHandler);
  }
  if (resourcesController != nullptr) {
    resourcesController->OnResourceChanged().Remove(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceAdded().Remove(this, &BuildingController::OnResourceChanged);
    resourcesController->OnResourceRemoved().Remove(this, &BuildingController::OnResourceChanged);
  }
}

// The one path from changed records to the screen. The result is kept in recordsValid, and when
// records are missing the panel is left as it was.
void BuildingController::RefreshFull() {
  recordsValid = RefreshRecords();
  if (recordsValid) RefreshPanel();
}

// Steps 1 to 4 of the refresh: the records, the state and the price. False (logged) when a
// record the state needs is missing.
bool BuildingController::RefreshRecords() {
  Engine::Logger& log = GetLogger();
  // Record N-1 gives the level where the present span starts, record N the level where it ends and
  // the price of the next rank. A building of rank 1 thus reads records 0 and 1, and an unbuilt
  // one takes its building price from record 0.
  buildingInfo->TryGetRankInfo(currentRank - 1, prevRankInfo);
  buildingInfo->TryGetRankInfo(currentRank, currentRankInfo);

  if (currentRank != 0) {
    if (!buildingData->HasUpgrades()) return false;
    // Only the first upgrade track counts towards the building's level; LevelUp raises the same
    // one.
    currentLevel = buildingData->Upgrades[0]->Level;
    if (!buildingInfo->TryGetLevelInfo(currentLevel, currentLevelInfo)) {
      log.LogError("BuildingController: " + id + " has no level record " + std::to_string(currentLevel), this);
      return false;
    }
    if (prevRankInfo == nullptr) {
      log.LogError("BuildingController: " + id + " has no rank record " + std::to_string(currentRank - 1), this);
      return false;
    }
    upgradeStartLevel = prevRankInfo->RankOnLevel;
    // With no record for the current rank there is no further rank to reach, so the span runs up
    // to the maximum level.
    upgradeTargetLevel = currentRankInfo != nullptr ? currentRankInfo->RankOnLevel : upgradeMaxLevel;
  }

  // The maximum is tested first, so a finished building is never asked for a rank price.
  // Otherwise, with a target of 10, level 9 is ReadyForUpgrade and level 10 is ReadyForRankUp, or
  // RankUpInProgress once RankProgress is above 0.
  if (currentLevel >= upgradeMaxLevel) {
    currentState = BuildingState::MaxLevel;
  } else if (currentRank <= 0) {
    currentState = buildingData->RankProgress > 0 ? BuildingState::BuildInProgress : BuildingState::NotBuilt;
  } else if (currentLevel < upgradeTargetLevel) {
    currentState = BuildingState::ReadyForUpgrade;
  } else {
    currentState = buildingData->RankProgress > 0 ? BuildingState::RankUpInProgress : BuildingState::ReadyForRankUp;
  }

  // Reset before the switch, so MaxLevel, which falls to the default, ends up with no price
  // instead of the previous one.
  hasPrice = false;
  currentPrice.clear();
  switch (currentState) {
    case BuildingState::ReadyForUpgrade:
      currentPrice = currentLevelInfo->Price;
      hasPrice = true;
      break;
    case BuildingState::NotBuilt:
    case BuildingState::BuildInProgress:
    case BuildingState::ReadyForRankUp:
    case BuildingState::RankUpInProgress:
      if (currentRankInfo == nullptr) {
        log.LogError("BuildingController: " + id + " has no rank record " + std::to_string(currentRank), this);
        return false;
      }
      currentPrice = currentRankInfo->Price;
      hasPrice = true;
      break;
    default:
      break;
  }
  return true;
}

void BuildingController::RefreshPanel() {
  currentPriceString = currentState == BuildingState::MaxLevel ? UI::BuildingTexts::Max()
                                                                : UI::BuildingTexts::Price(currentPrice);
  // An unbuilt building has no level record to take a speed from, so worker figures are worked out
  // from rank 1 on.
  if (currentRank > 0) RefreshWorkers();

  UI::BuildingUI* panel = buildingUI.Get();
  if (panel == nullptr) return;
  panel->UpdateButtonState(currentState);
  switch (currentState) {
    case BuildingState::NotBuilt:
      panel->RefreshWindow(false);
      panel->RefreshProgressPanel(false);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    case BuildingState::BuildInProgress:
      panel->RefreshWindow(false);
      panel->RefreshProgressPanel(true);
      // The bar stays empty while building; RankProgress chooses the state but is not shown as a
      // fraction.
      panel->RefreshProgress(0);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    case BuildingState::ReadyForUpgrade: {
      panel->RefreshWindow(true);
      panel->RefreshProgressPanel(true);
      // A span of no levels (a table fault) shows an empty bar rather than a division by 0.
      const int span = upgradeTargetLevel - upgradeStartLevel;
      // The share of the present span already covered: start 10, target 20 and level 15 give 5 /
      // 10 = 0.5. The casts keep it from being an integer division, which would give 0.
      const float fill = span > 0 ? static_cast<float>(currentLevel - upgradeStartLevel) / static_cast<float>(span) : 0;
      // A level outside the span, below its start or past its target, is held to an empty or full
      // bar.
      panel->RefreshProgress(std::clamp(fill, 0.0f, 1.0f));
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    }
    case BuildingState::ReadyForRankUp:
    case BuildingState::MaxLevel:
      panel->RefreshWindow(true);
      panel->RefreshProgressPanel(true);
      panel->RefreshProgress(1);
      panel->RefreshButton(UI::BuildingTexts::Header(currentState), currentPriceString);
      break;
    default:
      break;
  }
  // Comes last, after the state has set the button's look, so that a price the stock cannot cover
  // has the final say. MaxLevel is left out because it has no price and HasEnoughResources would
  // log an error.
  if (currentState != BuildingState::MaxLevel && !HasEnoughResources()) panel->DisableButton();
}

void BuildingController::RefreshWorkers() {
  // The slot is the source of the count; currentWorkersCount is a copy that this method renews
  // after each assignment or removal.
  currentWorkersCount = tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCountOnBuilding(id) : 0;
  // A level of no time (a table fault) produces nothing rather than infinitely much.
  const int time = currentLevelInfo != nullptr ? currentLevelInfo->Time : 0;
  // Output of one worker per time unit, times the workers, times 60: Amount 5, Time 10 and 3
  // workers give 0.5 * 3 * 60 = 90. No workers give 0.
  currentSpeed = time > 0 ? static_cast<float>(currentLevelInfo->Amount) / static_cast<float>(time) *
                                static_cast<float>(currentWorkersCount) * 60.0f
                          : 0.0f;
  currentWorkersInfo = UI::BuildingTexts::Workers(currentWorkersCount, workerCountMax);
  if (UI::BuildingUI* panel = buildingUI.Get()) {
    panel->RefreshSpeed(currentSpeed);
    panel->RefreshWorkersInfo(currentWorkersInfo);
  }
}

// The small refresh for a change of stock: rank, level and price are unchanged, so only the button
// is redone, in the same order as in RefreshPanel.
void BuildingController::RefreshButtonColor() {
  UI::BuildingUI* panel = buildingUI.Get();
  if (panel == nullptr) return;
  panel->UpdateButtonState(currentState);
  if (currentState != BuildingState::MaxLevel && !HasEnoughResources()) panel->DisableButton();
}

void BuildingController::RefreshAmount() {
  // Without a resources controller the last known amount is shown again.
  if (resourcesController != nullptr) currentResAmount = resourcesController->GetResource(product);
  if (UI::BuildingUI* panel = buildingUI.Get()) panel->RefreshAmount(BuildingControllerDetail::WholeAmount(currentResAmount));
}

bool BuildingController::HasEnoughResources() const {
  // A missing or empty price counts as an error and as not affordable, so a table entry without a
  // price cannot give an upgrade for free.
  if (!hasPrice || currentPrice.empty()) {
    GetLogger().LogError("Building Price is NOT correct ", this);
    return false;
  }
  // The controller decides when there is one; the economy slot is only the fallback, and there
  // every item of the price must be covered.
  if (resourcesController != nullptr) return resourcesController->HasEnoughResources(currentPrice);
  if (economySlot == nullptr) return false;
  return std::all_of(currentPrice.begin(), currentPrice.end(), [this](const KeyValueItem& item) {
    return economySlot->HasResource(item.Id, static_cast<double>(item.Value));
  });
}

void BuildingController::OnResourceChanged(const std::string& resource, double) {
  if (buildingData == nullptr) return;
  // The stock number follows only the building's own product, but the button is rechecked for any
  // resource, since the price may ask for others.
  if (resource == product) RefreshAmount();
  RefreshButtonColor();
}

void BuildingController::OnButtonClickHandler() {
  if (buildingData == nullptr || !HasEnoughResources()) return;
  // The step is chosen from the state before paying and handed to TryPayPrice as a callback, so
  // this handler changes neither rank nor level itself. The in-progress states and MaxLevel leave
  // without paying.
  void (BuildingController::*action)() = nullptr;
  if (currentState == BuildingState::NotBuilt || currentState == BuildingState::ReadyForRankUp) {
    action = &BuildingController::RankUp;
  } else if (currentState == BuildingState::ReadyForUpgrade) {
    action = &BuildingController::LevelUp;
  } else {
    return;
  }
  if (resourcesController == nullptr) return;
  resourcesController->TryPayPrice(currentPrice, Economy::Controller::PriceMessages::Building, true,
                                   [this, action] { (this->*action)(); });
}

// The saved record is raised first and currentRank read back from it, because RefreshFull works
// from both; the view then gets the new rank. With the rank one higher, the refresh reads the next
// pair of rank records.
void BuildingController::RankUp() {
  buildingData->IncRank();
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  currentRank = buildingData->Rank;
  RefreshFull();
  if (View::BuildingView* view = buildingView.Get()) view->Refresh(currentRank);
}

void BuildingController::LevelUp() {
  if (!buildingData->HasUpgrades()) return;
  Data::UpgradeData& track = *buildingData->Upgrades[0];
  // Changed in the record itself, since RefreshRecords reads the level from there. Going from 9 to
  // 10 with a target of 10 turns the button from upgrade to rank-up.
  track.Level += 1;
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  currentLevel = track.Level;
  RefreshFull();
}

void BuildingController::OnChangeWorkersCountHandler(int delta) {
  if (buildingData == nullptr || workersController == nullptr || buildingView == nullptr) return;
  // Read afresh because both branches test their limits against this count.
  currentWorkersCount = tycoonSlot != nullptr ? tycoonSlot->Workers.GetWorkersCountOnBuilding(id) : 0;
  // Only the sign of delta matters: 3 still adds one worker, and zero or a negative value removes
  // one.
  const bool changed = delta > 0 ? TryAddWorker() : TryRemoveWorker();
  // Raised only after a real change; by then RefreshWorkers has renewed the count being passed.
  if (changed) onWorkersCountChanged.Invoke(currentWorkersCount);
}

// Each requirement is checked before anything changes, so a refused assignment leaves the work
// places as they were.
bool BuildingController::TryAddWorker() {
  View::BuildingView& view = *buildingView;
  if (currentWorkersCount >= workerCountMax || !workersController->HasFreeWorker()) return false;
  View::WorkerPlaceView* place = nullptr;
  if (!view.TryAddWorker(place)) return false;
  const Controller::WorkerPlacesController* places = view.PointsController();
  View::WorkerView* figure = nullptr;
  // Passes true where Init passes false for saved workers: this is a new assignment, and the slot
  // is marked dirty below.
  if (!workersController->TrySetWorkerOnBuilding(id, place, places != nullptr ? places->UnloadPoint() : nullptr, true,
                                                 figure)) {
    // Releases the place claimed just above, or it would stay busy without a worker.
    place->SetBusy(false);
    return false;
  }
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  RefreshWorkers();
  ListenToArrival(*figure);
  return true;
}

bool BuildingController::TryRemoveWorker() {
  View::BuildingView& view = *buildingView;
  // All three conditions are tested up front: a worker to take, room for it among the free workers
  // and a busy place to release. Once the figure has been taken off the building there is no way
  // back in this method.
  if (currentWorkersCount <= 0 || !workersController->HasFreePointsForWorker() || !view.HasBusyPoints()) return false;
  View::WorkerView* figure = nullptr;
  if (!workersController->TryRemoveWorkerOnBuilding(id, figure)) return false;
  View::WorkerPlaceView* place = nullptr;
  view.TryRemoveWorker(place);
  // The figure must not be heard any more: OnWorkerReached could otherwise start work for a worker
  // that no longer belongs here.
  StopListeningToArrival(*figure);
  if (tycoonSlot != nullptr) tycoonSlot->SetDirty();
  RefreshWorkers();
  if (WorkProcessController* processes = workProcessController.Get()) processes->StopWork(*figure);
  // The bubble is taken down directly rather than left to a circle event; if the figure has none
  // showing, nothing happens.
  RemoveBubble(figure->Index());
  return true;
}

// Added on every delivery: the handler captures only this, so it lives inside the event's
// entry without an allocation (a member pointer would not fit).
void BuildingController::ListenToArrival(View::WorkerView& figure) {
  for (const ListenedFigure& listened : listenedFigures) {
    // One listener per figure at most, so an arrival cannot start the work twice.
    if (listened.Figure.Get() == &figure) return;
  }
  const Engine::ListenerId listener =
      figure.OnDestinationReachedEvent.Add(this, [this](View::WorkerView& reached) { OnWorkerReached(reached); });
  listenedFigures.push_back(ListenedFigure{&figure, listener});
}

void BuildingController::StopListeningToArrival(View::WorkerView& figure) {
  std::erase_if(listenedFigures, [&figure](const ListenedFigure& listened) {
    if (listened.Figure.Get() == &figure) {
      // OnWorkerReached gets here while this very event is being raised, so the event has to allow
      // a listener to be removed during its own call.
      figure.OnDestinationReachedEvent.Remove(listened.Listener);
      return true;
    }
    // Entries whose figure no longer exists are cleared out in the same pass.
    return !listened.Figure;
  });
}

void BuildingController::OnWorkerReached(View::WorkerView& figure) {
  // Each listener serves one arrival; OnResourceUnloaded adds the next one for the way back.
  StopListeningToArrival(figure);
  // Turns the figure the way its work place faces, even when no work starts below.
  if (View::WorkerPlaceView* place = figure.CurrentPointView()) figure.SetRotation(place->GetRotation());
  if (!figure.IsReadyToWork() || figure.IsUnloading()) return;
  WorkProcessController* processes = workProcessController.Get();
  if (processes == nullptr || currentLevelInfo == nullptr) return;
  // The time is handed over at the start, so a level gained during a circle changes the duration
  // only from the next StartWork on.
  processes->StartWork(figure, static_cast<float>(currentLevelInfo->Time));
}

void BuildingController::OnResourceCircleStarts(View::WorkerView& figure) {
  UI::WorkerUI* bubble = TakeBubble();
  if (bubble == nullptr) return;
  // Static, so a product without a catalogue record does not build an empty string at each circle.
  static const std::string noIcon;
  bubble->Init(figure.Index(), &figure.GetTransform(), resourceInfo != nullptr ? resourceInfo->icon : noIcon);
  workerUIList.emplace_back(bubble);
}

// A kept bubble if one is idle, else a new one from the template: circles start and end all
// the time, and making a bubble from its template costs dozens of allocations.
UI::WorkerUI* BuildingController::TakeBubble() {
  while (!idleBubbles.empty()) {
    // An idle bubble may have been destroyed in the meantime; its entry is dropped and the next
    // one tried.
    UI::WorkerUI* kept = idleBubbles.back().Get();
    idleBubbles.pop_back();
    if (kept == nullptr) continue;
    Engine::GameObject& object = kept->GetGameObject();
    // Drawn over the bubbles already showing, as a new one would be.
    object.GetTransform().SetAsLastSibling();
    object.SetActive(true);
    return kept;
  }
  Engine::GameObject* made = Instantiate(workerUITemplate, unitsOverlaysParent.Get());
  UI::WorkerUI* bubble = made != nullptr ? made->GetComponent<UI::WorkerUI>() : nullptr;
  if (bubble == nullptr) {
    // An object made from a template without the component would be left in the overlay unused, so
    // it is destroyed before giving up.
    if (made != nullptr) Destroy(made);
    GetLogger().LogError("BuildingController: the template " + workerUITemplate + " has no WorkerUI", this);
    return nullptr;
  }
  return bubble;
}

void BuildingController::OnResourceCircleChanged(View::WorkerView& figure, float progress) {
  for (const Engine::Ref<UI::WorkerUI>& entry : workerUIList) {
    // Bubbles are matched to figures by index, the one given in OnResourceCircleStarts, so the
    // index has to be unique among the figures working here.
    if (UI::WorkerUI* bubble = entry.Get(); bubble != nullptr && bubble->Index() == figure.Index()) {
      bubble->RefreshProgress(progress);
    }
  }
}

void BuildingController::OnResourceCircleDone(View::WorkerView& figure) { RemoveBubble(figure.Index()); }

// Moves the figure's bubble from the showing list to the idle one, so a bubble is in one list at a
// time, and drops entries whose bubble is gone. The object is hidden and not destroyed, ready for
// TakeBubble.
void BuildingController::RemoveBubble(int figureIndex) {
  std::erase_if(workerUIList, [this, figureIndex](const Engine::Ref<UI::WorkerUI>& entry) {
    UI::WorkerUI* bubble = entry.Get();
    if (bubble == nullptr) return true;
    if (bubble->Index() != figureIndex) return false;
    bubble->GetGameObject().SetActive(false);
    idleBubbles.emplace_back(bubble);
    return true;
  });
}

void BuildingController::OnResourceUnloaded(View::WorkerView& figure) {
  // The amount is read at unloading, so a level gained on the way already counts for this
  // delivery, unlike the circle's time. Without a level record the delivery is 0.
  const int amount = currentLevelInfo != nullptr ? currentLevelInfo->Amount : 0;
  if (resourcesController != nullptr) resourcesController->TryAddResource(product, amount);
  // The figure now heads back to its place, and its next arrival there starts the following
  // circle.
  ListenToArrival(figure);
  if (flyingResourcesController != nullptr) flyingResourcesController->Show(product, amount, figure.GetTransform());
}

}  // namespace Game::Tycoon::Controller
