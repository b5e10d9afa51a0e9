#pragma once
// The shipped game booted into Location_1 (real storage, balance and location scope), with a
// small workers set-up built beside the camp: a flat walkable floor, an idle area, and
// buildings made of a work-places controller, a work process controller and a stand-in for
// the building's hooks (what the building controller does around the work circle). Tests
// choose the worker prices, the saved workers and the number of places, then step frames.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Core/Controller/Balance.h"
#include "Game/Economy/BootedLocation.h"
#include "Game/Tycoon/Controller/WorkProcessController.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/Controller/WorkersController.h"
#include "Game/Tycoon/Data/TycoonSlot.h"
#include "Game/Tycoon/Data/WorkersInfo.h"
#include "Game/Tycoon/UI/WorkerUI.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"
#include "Game/Tycoon/View/WorkerView.h"
#include "Quillfern/Helpers/Utils/TableText.h"
#include "Quillfern/Persistence/Storage.h"

namespace WorkersTesting {

using Game::Tycoon::Controller::WorkerPlacesController;
using Game::Tycoon::Controller::WorkersController;
using Game::Tycoon::Controller::WorkProcess;
using Game::Tycoon::Controller::WorkProcessController;
using Game::Tycoon::UI::WorkerUI;
using Game::Tycoon::View::WorkerPlaceView;
using Game::Tycoon::View::WorkerView;

// Worker prices of location 1 unless a test sets others: the first costs coin and wood.
inline constexpr std::string_view DefaultPrices =
    "Location\tWorkerIndex\tPrice\n"
    "1\t1\tcoin=50,wood=5\n"
    "\t2\tcoin=20\n"
    "\t3\tcoin=30\n"
    "\t4\tcoin=40\n"
    "\t5\tcoin=50\n"
    "\t6\tcoin=60\n"
    "\t7\tcoin=70\n"
    "\t8\tcoin=80\n"
    "\t9\tcoin=90\n"
    "\t10\tcoin=100\n";

// What the building controller does around the work circle, reduced to the hooks: assign and
// remove through the workers controller, start the circle on arrival with its cycle time,
// deliver its amount (read at delivery) on unload, and keep one bubble per working figure.
class FixtureBuilding {
 public:
  FixtureBuilding(std::string buildingId, WorkersController& workersController, WorkerPlacesController* places,
                  WorkProcessController& processes, Game::Economy::Controller::ResourcesController& stock,
                  Engine::Transform* bubbleParent)
      : Id(std::move(buildingId)),
        Places(places),
        Processes(&processes),
        workers(&workersController),
        resources(&stock),
        bubbles(bubbleParent) {
    Processes->OnResourceCircleStartsEvent.Add(this, &FixtureBuilding::OnStarts);
    Processes->OnResourceCircleChangedEvent.Add(this, &FixtureBuilding::OnChanged);
    Processes->OnResourceCircleDoneEvent.Add(this, &FixtureBuilding::OnDone);
    Processes->OnResourceUnloadedEvent.Add(this, &FixtureBuilding::OnUnloaded);
  }
  ~FixtureBuilding() {
    for (const auto& entry : workers->CurrentWorkerViews()) {
      if (WorkerView* figure = entry.Get()) figure->OnDestinationReachedEvent.Remove(this, &FixtureBuilding::OnArrived);
    }
    if (WorkProcessController* processes = Processes.Get()) {
      processes->OnResourceCircleStartsEvent.Remove(this, &FixtureBuilding::OnStarts);
      processes->OnResourceCircleChangedEvent.Remove(this, &FixtureBuilding::OnChanged);
      processes->OnResourceCircleDoneEvent.Remove(this, &FixtureBuilding::OnDone);
      processes->OnResourceUnloadedEvent.Remove(this, &FixtureBuilding::OnUnloaded);
    }
  }
  FixtureBuilding(const FixtureBuilding&) = delete;
  FixtureBuilding& operator=(const FixtureBuilding&) = delete;

  // The plus button: a work place, a free worker and an idle figure.
  WorkerView* Assign() {
    WorkerPlaceView* place = nullptr;
    if (!Places->TrySetBusyPosition(true, place)) return nullptr;
    WorkerView* figure = nullptr;
    if (!workers->TrySetWorkerOnBuilding(Id, place, Places->UnloadPoint(), true, figure)) {
      place->SetBusy(false);
      return nullptr;
    }
    figure->OnDestinationReachedEvent.Add(this, &FixtureBuilding::OnArrived);
    return figure;
  }
  // The minus button: the figure walks back to the idle area and its circle stops.
  WorkerView* Remove() {
    WorkerPlaceView* place = nullptr;
    if (!Places->TryGetPoint(true, place)) return nullptr;
    WorkerView* figure = nullptr;
    if (!workers->TryRemoveWorkerOnBuilding(Id, figure)) return nullptr;
    place->SetBusy(false);
    figure->OnDestinationReachedEvent.Remove(this, &FixtureBuilding::OnArrived);
    Processes->StopWork(*figure);
    DestroyBubble(figure->Index());
    return figure;
  }

  WorkerUI* Bubble(int index) const {
    const auto found = bubbleByIndex.find(index);
    return found != bubbleByIndex.end() ? found->second.Get() : nullptr;
  }

  std::string Id;
  std::string Product = "wood";
  int Amount = 3;
  float CycleTime = 1;
  Engine::Ref<WorkerPlacesController> Places;
  Engine::Ref<WorkProcessController> Processes;
  std::vector<int> Starts, Dones, Deliveries;
  std::map<int, float> LastProgress;

 private:
  void OnArrived(WorkerView& figure) {
    figure.OnDestinationReachedEvent.Remove(this, &FixtureBuilding::OnArrived);
    if (WorkerPlaceView* place = figure.CurrentPointView()) figure.SetRotation(place->GetRotation());
    if (figure.IsReadyToWork() && !figure.IsUnloading()) Processes->StartWork(figure, CycleTime);
  }
  void OnStarts(WorkerView& figure) {
    Starts.push_back(figure.Index());
    Engine::GameObject* made = Processes->Instantiate("Tycoon/WorkerUI", bubbles.Get());
    WorkerUI* bubble = made != nullptr ? made->GetComponent<WorkerUI>() : nullptr;
    if (bubble == nullptr) return;
    bubble->Init(figure.Index(), &figure.GetTransform(), Product);
    bubbleByIndex[figure.Index()] = bubble;
  }
  void OnChanged(WorkerView& figure, float progress) {
    LastProgress[figure.Index()] = progress;
    if (WorkerUI* bubble = Bubble(figure.Index())) bubble->RefreshProgress(progress);
  }
  void OnDone(WorkerView& figure) {
    Dones.push_back(figure.Index());
    DestroyBubble(figure.Index());
  }
  void OnUnloaded(WorkerView& figure) {
    Deliveries.push_back(figure.Index());
    resources->TryAddResource(Product, Amount);
    figure.OnDestinationReachedEvent.Add(this, &FixtureBuilding::OnArrived);
  }
  void DestroyBubble(int index) {
    const auto found = bubbleByIndex.find(index);
    if (found == bubbleByIndex.end()) return;
    if (WorkerUI* bubble = found->second.Get()) Engine::Object::Destroy(&bubble->GetGameObject());
    bubbleByIndex.erase(found);
  }

  WorkersController* workers;
  Game::Economy::Controller::ResourcesController* resources;
  Engine::Ref<Engine::Transform> bubbles;
  std::map<int, Engine::Ref<WorkerUI>> bubbleByIndex;
};

class WorkersScene : public EconomyTesting::BootedLocation {
 protected:
  // Where the set-up stands: beside the camp, on a floor of its own.
  static constexpr glm::vec3 Origin{100, 0, 0};
  // Figures walk between the idle row (z 0) and the buildings (z 6, unload at z 9).
  static constexpr float WorkZ = 6;
  static constexpr float UnloadZ = 9;

  void SetUp() override {
    BootedLocation::SetUp();
    if (HasFatalFailure()) return;
    storage = location->GetScope()->TryResolve<Quillfern::Persistence::Storage>();
    balance = location->GetScope()->TryResolve<Game::Core::Controller::Balance>();
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(balance, nullptr);
    tycoon = storage->Get<Game::Tycoon::Data::TycoonSlot>();
    ASSERT_NE(tycoon, nullptr);
    tycoon->ResetData();
    workersInfo = balance->Get<Game::Tycoon::Data::WorkersInfo>();
    ASSERT_NE(workersInfo, nullptr);
    SetPrices(DefaultPrices);
    root = &app.Scenes().CreateGameObject("Workers Fixture");
    root->GetTransform().SetPosition(Origin);
    auto& floor = root->AddComponent<Engine::NavMeshSurface>();
    floor.SetAreas({Engine::WalkableArea{{-200, -200}, {200, 200}}});
    canvas = app.Scenes().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override { buildings.clear(); }

  void SetPrices(std::string_view table) { workersInfo->OnData(Quillfern::Helpers::Utils::SplitTable(table)); }
  void SaveWorkers(int count) {
    for (int index = 1; index <= count; ++index) tycoon->Workers.AddWorker(index);
  }

  // A row of places along x at height 0 and depth z, under parent.
  std::vector<Engine::Ref<WorkerPlaceView>> MakePlaces(Engine::GameObject& parent, int count, float z) {
    std::vector<Engine::Ref<WorkerPlaceView>> places;
    for (int i = 0; i < count; ++i) {
      Engine::GameObject& place = app.Scenes().CreateGameObject("Place " + std::to_string(i), &parent.GetTransform());
      place.GetTransform().SetPosition(Origin + glm::vec3(1.5f * static_cast<float>(i), 0, z));
      // Facing the camera, so an arrival's turn is visible.
      place.GetTransform().SetEulerAngles({0, 180, 0});
      places.emplace_back(&place.AddComponent<WorkerPlaceView>());
    }
    return places;
  }

  WorkersController& MakeWorkers(int idlePlaces) {
    Engine::GameObject& idle = app.Scenes().CreateGameObject("Idle Area", &root->GetTransform());
    idleArea = &idle.AddComponent<WorkerPlacesController>();
    idleArea->SetPoints(MakePlaces(idle, idlePlaces, 0));
    Engine::GameObject& figures = app.Scenes().CreateGameObject("Workers", &root->GetTransform());
    workers = &figures.AddComponent<WorkersController>();
    workers->SetWorkerParent(&figures.GetTransform());
    workers->SetFreePointsController(idleArea);
    return *workers;
  }

  void StartTycoon() {
    workers->PreInit(balance, storage);
    workers->Init();
  }

  // Work places in a row from x at depth z, an unload point 3 behind them.
  FixtureBuilding& MakeBuilding(const std::string& id, float x, int places = 3, float z = WorkZ) {
    Engine::GameObject& building = app.Scenes().CreateGameObject(id, &root->GetTransform());
    building.GetTransform().SetPosition(Origin + glm::vec3(x, 0, z));
    auto& points = building.AddComponent<WorkerPlacesController>();
    std::vector<Engine::Ref<WorkerPlaceView>> work = MakePlaces(building, places, z);
    for (auto& place : work) place->GetTransform().SetPosition(place->GetPosition() + glm::vec3(x, 0, 0));
    points.SetPoints(std::move(work));
    Engine::GameObject& unload = app.Scenes().CreateGameObject("Unload", &building.GetTransform());
    unload.GetTransform().SetPosition(Origin + glm::vec3(x, 0, z + (UnloadZ - WorkZ)));
    points.SetUnloadPoint(&unload.AddComponent<WorkerPlaceView>());
    points.Init();
    auto& processes = building.AddComponent<WorkProcessController>();
    buildings.push_back(std::make_unique<FixtureBuilding>(id, *workers, &points, processes, *resources,
                                                          &canvas->GetTransform()));
    return *buildings.back();
  }

  WorkerView* Figure(int index) const {
    const auto& figures = workers->CurrentWorkerViews();
    return index >= 1 && index <= static_cast<int>(figures.size()) ? figures[index - 1].Get() : nullptr;
  }

  // Steps frames until done() holds, at most seconds long; whether it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float elapsed = 0; elapsed < seconds; elapsed += Frame) {
      if (done()) return true;
      app.Step(Frame);
    }
    return done();
  }

  int Errors(std::string_view text) const {
    int count = 0;
    for (const std::string& error : log->Texts(Engine::LogType::Error)) {
      if (error == text) ++count;
    }
    return count;
  }

  Quillfern::Persistence::Storage* storage = nullptr;
  Game::Core::Controller::Balance* balance = nullptr;
  Game::Tycoon::Data::TycoonSlot* tycoon = nullptr;
  Game::Tycoon::Data::WorkersInfo* workersInfo = nullptr;
  Engine::GameObject* root = nullptr;
  Engine::GameObject* canvas = nullptr;
  WorkerPlacesController* idleArea = nullptr;
  WorkersController* workers = nullptr;
  std::vector<std::unique_ptr<FixtureBuilding>> buildings;
};

}  // namespace WorkersTesting
