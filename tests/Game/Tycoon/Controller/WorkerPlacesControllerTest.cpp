/*
 * Checks how a controller hands out a row of places: a request takes the first place in the wanted
 * state, flips it and returns it through an out pointer. The fixture builds three places under one
 * area object, and SetPoints and then Init must run before places are requested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Tycoon/Controller/WorkerPlacesController.h"
#include "Support/SceneFixture.h"

namespace WorkerPlacesControllerTests {

using Game::Tycoon::Controller::WorkerPlacesController;
using Game::Tycoon::View::WorkerPlaceView;

class WorkerPlaces : public testing::Test {
 protected:
  WorkerPlaces() : app(TestSupport::SettingsFor(dir.Path())) {
    Engine::GameObject& area = app.Scenes().CreateGameObject("Area");
    places = &area.AddComponent<WorkerPlacesController>();
    std::vector<Engine::Ref<WorkerPlaceView>> points;
    for (int i = 0; i < 3; ++i) {
      points.emplace_back(&app.Scenes().CreateGameObject("Place " + std::to_string(i)).AddComponent<WorkerPlaceView>());
    }
    places->SetPoints(points);
    places->Init();
  }
  WorkerPlaceView& At(int i) const { return *places->Points()[static_cast<std::size_t>(i)]; }

  // Declared before app because members are built in this order: app's settings need dir.Path(),
  // and the directory then outlives the application.
  TestSupport::TempDir dir;
  Engine::Application app;
  WorkerPlacesController* places = nullptr;
};

TEST_F(WorkerPlaces, PlacesAreNumberedAndHandedOutFirstFirst) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i).Index(), i);
  EXPECT_TRUE(places->HasFreePoints());
  EXPECT_FALSE(places->HasBusyPoints());

  WorkerPlaceView* place = nullptr;
  // Taking: the first free place becomes busy.
  ASSERT_TRUE(places->TrySetBusyPosition(true, place));
  EXPECT_EQ(place, &At(0));
  ASSERT_TRUE(places->TrySetBusyPosition(true, place));
  EXPECT_EQ(place, &At(1));
  EXPECT_TRUE(At(1).IsBusy());
  // TryGetPoint looks without taking, so place 2 stays free for the calls below.
  EXPECT_TRUE(places->TryGetPoint(false, place));
  EXPECT_EQ(place, &At(2));

  // Freeing: the first busy one, whichever figure stood there.
  ASSERT_TRUE(places->TrySetBusyPosition(false, place));
  EXPECT_EQ(place, &At(0));
  EXPECT_FALSE(At(0).IsBusy());

  // Place 0 was just freed and place 2 was never taken, so two requests fill the row. The third
  // fails and sets the out pointer to null.
  ASSERT_TRUE(places->TrySetBusyPosition(true, place));
  ASSERT_TRUE(places->TrySetBusyPosition(true, place));
  EXPECT_FALSE(places->HasFreePoints());
  EXPECT_FALSE(places->TrySetBusyPosition(true, place));
  EXPECT_EQ(place, nullptr);
  EXPECT_EQ(places->BusyCount(), 3);
}

TEST_F(WorkerPlaces, ADestroyedPlaceIsSkipped) {
  Engine::Object::Destroy(&At(0).GetGameObject());
  WorkerPlaceView* place = nullptr;
  // No frame is stepped after the destroy, so the skip must work at once.
  ASSERT_TRUE(places->TrySetBusyPosition(true, place));
  EXPECT_EQ(place->GetGameObject().GetName(), "Place 1");
}

}  // namespace WorkerPlacesControllerTests
