#pragma once
// WorkerPlacesController: a set of places where worker figures stand. The location's idle
// area is one (its places hold the figures nobody employs); every building has one for its
// work places, with its unload point beside them.
//
// A place is handed out by flipping its busy flag: TrySetBusyPosition(true) takes the first
// free place, TrySetBusyPosition(false) frees the first busy one (not necessarily the one a
// given figure stands at: the places only count figures, they do not name them). Places that
// were destroyed with their objects are skipped.

#include <tuple>
#include <vector>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Game/Tycoon/View/WorkerPlaceView.h"

namespace Game::Tycoon::Controller {

class WorkerPlacesController : public Engine::Component {
 public:
  // Numbers the places 0, 1, 2 ... in list order.
  void Init();
  bool HasFreePoints() const;
  bool HasBusyPoints() const;
  // The first place whose busy flag equals isBusy; false and null when none.
  bool TryGetPoint(bool isBusy, View::WorkerPlaceView*& place) const;
  // The first place whose flag is the opposite of isBusy, which then takes isBusy; false and
  // null when none.
  bool TrySetBusyPosition(bool isBusy, View::WorkerPlaceView*& place);
  // Frees that place when it is one of these and busy; false otherwise.
  bool TryFreePoint(View::WorkerPlaceView* place);
  View::WorkerPlaceView* UnloadPoint() const { return unloadPoint.Get(); }

  const std::vector<Engine::Ref<View::WorkerPlaceView>>& Points() const { return points; }
  void SetPoints(std::vector<Engine::Ref<View::WorkerPlaceView>> value) { points = std::move(value); }
  void SetUnloadPoint(View::WorkerPlaceView* value) { unloadPoint = value; }
  int BusyCount() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("points", &WorkerPlacesController::points),
                      Engine::Field("unloadPoint", &WorkerPlacesController::unloadPoint)};
  }

 private:
  std::vector<Engine::Ref<View::WorkerPlaceView>> points;
  Engine::Ref<View::WorkerPlaceView> unloadPoint;
};

}  // namespace Game::Tycoon::Controller
