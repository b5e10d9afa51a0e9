/*
 * Switches a building's looks by rank and passes requests for work places on to the places
 * controller. A building without that controller answers false to each of them.
 */
#include "Game/Tycoon/View/BuildingView.h"

#include <algorithm>

namespace Game::Tycoon::View {

void BuildingView::Refresh(int newRank) {
  const int last = static_cast<int>(rankViews.size()) - 1;
  // With 3 looks last is 2, so rank 5 becomes 2 and rank -1 becomes 0. Without looks last is -1,
  // which std::clamp must not get as an upper bound below 0.
  rank = last < 0 ? 0 : std::clamp(newRank, 0, last);
  for (int i = 0; i <= last; ++i) {
    if (Engine::GameObject* look = rankViews[static_cast<std::size_t>(i)].Get()) look->SetActive(i == rank);
  }
}

bool BuildingView::TryAddWorker(WorkerPlaceView*& place) {
  place = nullptr;
  Controller::WorkerPlacesController* places = pointsController.Get();
  return places != nullptr && places->TrySetBusyPosition(true, place);
}

bool BuildingView::TryRemoveWorker(WorkerPlaceView*& place) {
  place = nullptr;
  Controller::WorkerPlacesController* places = pointsController.Get();
  return places != nullptr && places->TrySetBusyPosition(false, place);
}

bool BuildingView::HasFreePoints() const {
  const Controller::WorkerPlacesController* places = pointsController.Get();
  return places != nullptr && places->HasFreePoints();
}

bool BuildingView::HasBusyPoints() const {
  const Controller::WorkerPlacesController* places = pointsController.Get();
  return places != nullptr && places->HasBusyPoints();
}

}  // namespace Game::Tycoon::View
