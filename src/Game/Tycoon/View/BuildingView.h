#pragma once
// BuildingView: a building in the location scene: its id (the buildings table's), one look
// per rank (rankViews; index 0 is the empty lot before it is bought) and its work places with
// the unload point (pointsController).
//
// Refresh(rank) shows exactly one look: the rank clamped to the looks there are, so a rank
// beyond the authored looks keeps the last one. The worker places are taken and given back
// through TryAddWorker (the first free place becomes busy) and TryRemoveWorker (the first
// busy place becomes free).

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Serialization/FieldJson.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"

namespace Game::Tycoon::View {

class BuildingView : public Engine::Component {
 public:
  const std::string& Id() const { return id; }
  void SetId(std::string value) { id = std::move(value); }
  // The look shown now.
  int Rank() const { return rank; }
  const std::vector<Engine::Ref<Engine::GameObject>>& RankViews() const { return rankViews; }
  void SetRankViews(std::vector<Engine::Ref<Engine::GameObject>> views) { rankViews = std::move(views); }

  void Refresh(int newRank);

  // False (and null) without a free place or without places at all.
  bool TryAddWorker(WorkerPlaceView*& place);
  bool TryRemoveWorker(WorkerPlaceView*& place);
  bool HasFreePoints() const;
  bool HasBusyPoints() const;
  Controller::WorkerPlacesController* PointsController() const { return pointsController.Get(); }
  void SetPointsController(Controller::WorkerPlacesController* value) { pointsController = value; }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("id", &BuildingView::id), Engine::Field("rankViews", &BuildingView::rankViews),
                      Engine::Field("pointsController", &BuildingView::pointsController)};
  }

 private:
  std::string id;
  int rank = 0;
  std::vector<Engine::Ref<Engine::GameObject>> rankViews;
  Engine::Ref<Controller::WorkerPlacesController> pointsController;
};

}  // namespace Game::Tycoon::View
