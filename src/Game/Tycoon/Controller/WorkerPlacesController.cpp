/*
 * Hands out and takes back standing places by searching a list for the first one with a wanted
 * busy flag. The flag lives in the place itself, so the queries, the changes and the count all
 * read the same state.
 */
#include "Game/Tycoon/Controller/WorkerPlacesController.h"

namespace Game::Tycoon::Controller {

using View::WorkerPlaceView;

void WorkerPlacesController::Init() {
  int index = 0;
  for (const auto& point : points) {
    if (WorkerPlaceView* place = point.Get()) place->SetIndex(index);
    // The number advances for a destroyed place too, so the others keep their list positions: with
    // the second of three gone, the remaining two get 0 and 2.
    ++index;
  }
}

bool WorkerPlacesController::HasFreePoints() const {
  WorkerPlaceView* place = nullptr;
  return TryGetPoint(false, place);
}

bool WorkerPlacesController::HasBusyPoints() const {
  WorkerPlaceView* place = nullptr;
  return TryGetPoint(true, place);
}

bool WorkerPlacesController::TryGetPoint(bool isBusy, WorkerPlaceView*& place) const {
  place = nullptr;
  for (const auto& point : points) {
    WorkerPlaceView* candidate = point.Get();
    if (candidate != nullptr && candidate->IsBusy() == isBusy) {
      place = candidate;
      return true;
    }
  }
  return false;
}

bool WorkerPlacesController::TrySetBusyPosition(bool isBusy, WorkerPlaceView*& place) {
  // Searches for the opposite flag: with busy, free, busy, passing true takes place 1, while
  // passing false frees place 0.
  if (!TryGetPoint(!isBusy, place)) return false;
  place->SetBusy(isBusy);
  return true;
}

bool WorkerPlacesController::TryFreePoint(WorkerPlaceView* place) {
  if (place == nullptr || !place->IsBusy()) return false;
  // Membership is checked before the flag is cleared, so a busy place belonging to another set
  // stays busy.
  for (const auto& point : points) {
    if (point.Get() == place) {
      place->SetBusy(false);
      return true;
    }
  }
  return false;
}

int WorkerPlacesController::BusyCount() const {
  int count = 0;
  for (const auto& point : points) {
    if (const WorkerPlaceView* place = point.Get(); place != nullptr && place->IsBusy()) ++count;
  }
  return count;
}

}  // namespace Game::Tycoon::Controller
