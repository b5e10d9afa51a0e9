#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Application.h"
#include "Engine/Camera/Camera.h"
#include "Engine/DI/Scope.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Camera/Controller/CameraMoveController.h"
#include "Game/Camera/Utils/CameraUtils.h"
#include "Game/Camera/ViewController/CameraMoveArea.h"
#include "Game/GameComponents.h"
#include "Game/Scopes/LocationScopeContext.h"
#include "Support/SceneFixture.h"

namespace LocationCameraAreasTests {

using Game::Camera::Controller::CameraMoveController;
using Game::Camera::Data::CameraMoveAreaType;
using Game::Camera::ViewController::CameraMoveArea;

bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; }

// Every location loads its camera areas cleanly and starts with the camera on the camp, each area's camera place looks at a point
// inside its own bounds, the camp and the merge grid lead to each other, and the three areas
// are targets of direct transitions (the battle, the tutorial), reached in their durations.
TEST(LocationCameraAreas, AreShippedInEveryLocation) {
  for (int location = 1; location <= 5; ++location) {
    const std::string name = "Location_" + std::to_string(location);
    TestSupport::TempDir data;
    Engine::Application app(
        TestSupport::SettingsFor(std::filesystem::path(MERGECAMP_SOURCE_DIR) / "data", data.Path()));
    Game::RegisterGameTypes(app);
    TestSupport::LogCapture log(app.GetLogger());
    const Engine::SceneLoadResult loaded = app.Scenes().LoadSceneNow(name);
    ASSERT_TRUE(loaded.Loaded) << name;
    EXPECT_TRUE(loaded.Problems.empty()) << name << testing::PrintToString(loaded.Problems);
    // The areas find their controller and register without a complaint. Loaded on its own, the
    // location has no storage and no balance: only the unit statistics' missing save and the
    // battle's missing progress and templates may be reported, and, without the first scene's
    // developer console, the cheats' note that there is none.
    EXPECT_THAT(log.Warnings(), testing::Each(testing::StrEq("QuillfernGameplayTestSuite: plugin isn't initialized.")))
        << name;
    EXPECT_THAT(log.Errors(), testing::Each(testing::AnyOf("BattleSlot not found.", "ProgressSlot not found!",
                                                           "BattleEntityObjectsContainer not found.")))
        << name;
    auto* context = app.Scenes().FindObjectOfType<Game::Scopes::LocationScopeContext>();
    ASSERT_NE(context, nullptr) << name;
    auto& controller = context->GetScope()->Resolve<CameraMoveController>();
    const Engine::Transform& view = app.Scenes().Find("Main Camera")->GetTransform();
    auto area = [&app](const std::string& path) {
      return app.Scenes().Find("Camera Areas/" + path)->GetComponent<CameraMoveArea>();
    };
    CameraMoveArea* tycoon = area("Tycoon Area");
    CameraMoveArea* merge = area("Merge Area");
    CameraMoveArea* battle = area("Battle Area");
    ASSERT_TRUE(tycoon != nullptr && merge != nullptr && battle != nullptr) << name;

    EXPECT_EQ(controller.CurrentCameraMoveArea(), tycoon) << name;
    EXPECT_TRUE(Near(view.Position(), tycoon->AreaCameraPlace()->Position())) << name;
    EXPECT_EQ(tycoon->UpNeighbour().area.Get(), merge) << name;
    EXPECT_EQ(merge->DownNeighbour().area.Get(), tycoon) << name;

    for (CameraMoveArea* each : {tycoon, merge, battle}) {
      const Engine::Transform& place = *each->AreaCameraPlace();
      glm::vec3 look;
      float distance = 0;
      ASSERT_TRUE(Game::Camera::Utils::CameraUtils::TryGetLookPoint(place.Position(), place.Forward(), look, distance));
      EXPECT_TRUE(look.x >= each->MinBounds().x - 1e-3f && look.x <= each->MaxBounds().x + 1e-3f) << name;
      EXPECT_TRUE(look.z >= each->MinBounds().y - 1e-3f && look.z <= each->MaxBounds().y + 1e-3f) << name;
    }

    for (auto [type, target] : {std::pair{CameraMoveAreaType::Battle, battle}, std::pair{CameraMoveAreaType::Merge, merge},
                                std::pair{CameraMoveAreaType::Tycoon, tycoon}}) {
      controller.TryDirectTransitionToArea(type);
      EXPECT_EQ(controller.CurrentCameraMoveArea(), target) << name;
      for (int frame = 0; frame < 120 && controller.IsTransitioning(); ++frame) app.Step(1.0f / 60.0f);
      EXPECT_FALSE(controller.IsTransitioning()) << name;
      EXPECT_TRUE(Near(view.Position(), target->AreaCameraPlace()->Position())) << name;
    }
    app.Quitting.Invoke();
  }
}

}  // namespace LocationCameraAreasTests
