/*
 * Checks how a building view picks which of its rank looks is active, and how it answers when it
 * has no looks or worker places. The fixture builds one building with three child objects as
 * looks, and the tests read back both the active flags and the rank the view reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Tycoon/View/BuildingView.h"

namespace BuildingViewTests {

using Game::Tycoon::View::BuildingView;

class BuildingLooks : public testing::Test {
 protected:
  BuildingLooks() {
    Engine::GameObject& building = app.Scenes().CreateGameObject("Building");
    view = &building.AddComponent<BuildingView>();
    std::vector<Engine::Ref<Engine::GameObject>> looks;
    for (const char* name : {"Lot", "Rank 1", "Rank 2"}) {
      looks.emplace_back(&app.Scenes().CreateGameObject(name, &building.GetTransform()));
    }
    view->SetRankViews(looks);
  }
  // The index of the one look shown, -1 when none or several are.
  int Shown() const {
    // A second active look returns -1 at once, so a test expecting an index also proves that the
    // others are hidden.
    int shown = -1;
    for (std::size_t i = 0; i < view->RankViews().size(); ++i) {
      if (!view->RankViews()[i]->ActiveSelf()) continue;
      if (shown >= 0) return -1;
      shown = static_cast<int>(i);
    }
    return shown;
  }

  Engine::Application app{Engine::ApplicationSettings{}};
  BuildingView* view = nullptr;
};

TEST_F(BuildingLooks, ExactlyOneLookShowsTheRankClampedToTheLooks) {
  struct Case {
    int Rank;
    int Look;
  };
  // Ranks outside 0..2 are clamped: 7 shows look 2 and -3 shows look 0. Rank() reports the clamped
  // value, not the requested one.
  for (const Case c : {Case{1, 1}, Case{0, 0}, Case{2, 2}, Case{7, 2}, Case{-3, 0}}) {
    view->Refresh(c.Rank);
    EXPECT_EQ(Shown(), c.Look) << c.Rank;
    EXPECT_EQ(view->Rank(), c.Look) << c.Rank;
  }
}

TEST_F(BuildingLooks, WithoutLooksOrPlacesNothingIsShownOrTaken) {
  // The fixture never gives the view a points controller, so the calls below cover the missing
  // places as well.
  view->SetRankViews({});
  view->Refresh(2);
  EXPECT_EQ(view->Rank(), 0);
  Game::Tycoon::View::WorkerPlaceView* place = nullptr;
  EXPECT_FALSE(view->TryAddWorker(place));
  EXPECT_EQ(place, nullptr);
  EXPECT_FALSE(view->TryRemoveWorker(place));
  EXPECT_FALSE(view->HasFreePoints());
  EXPECT_FALSE(view->HasBusyPoints());
}

}  // namespace BuildingViewTests
