#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Camera/Camera.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/SceneManager.h"
#include "Game/Economy/BootedLocation.h"
#include "Game/Economy/Controller/FlyingResourcesController.h"
#include "Game/Economy/UI/ResourceUI.h"
#include "Game/Economy/UI/ResourcesInfoPanel.h"
#include "Support/AllocationCounter.h"

namespace ResourcesFeedbackTests {

using Game::Economy::Controller::FlyingResourcesController;
using Game::Economy::UI::ResourcesInfoPanel;
using Game::Economy::UI::ResourceUI;

// The coin panel and the flying labels of the shipped Location_1.
class ResourcesFeedback : public EconomyTesting::BootedLocation {
 protected:
  void SetUp() override {
    BootedLocation::SetUp();
    if (HasFatalFailure()) return;
    panel = app.Scenes().FindObjectOfType<ResourcesInfoPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->CoinsLabel(), nullptr);
    flying = location->FlyingResources();
    ASSERT_NE(flying, nullptr);
    ASSERT_NE(flying->CoinsPanel(), nullptr);
    figure = &app.Scenes().GetActiveScene().CreateGameObject("Figure");
    figure->GetTransform().SetPosition({2, 0, 3});
    camera = location->LocationCamera();
    ASSERT_NE(camera, nullptr);
  }

  std::string PanelText() const { return panel->CoinsLabel()->GetText(); }
  bool PanelShown() const { return panel->CoinsLabel()->IsEnabled(); }
  static bool Flying(const Engine::Ref<ResourceUI>& label) {
    return label.IsAlive() && label->GetGameObject().ActiveInHierarchy();
  }
  glm::vec3 Start() const { return camera->WorldToScreenPoint(figure->GetTransform().Position()); }

  ResourcesInfoPanel* panel = nullptr;
  FlyingResourcesController* flying = nullptr;
  Engine::GameObject* figure = nullptr;
  Engine::Camera* camera = nullptr;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(ResourcesFeedback, ThePanelFollowsTheCoinsOnly) {
  Run(Frame);
  EXPECT_EQ(PanelText(), "<sprite name=coin> 0");
  ASSERT_TRUE(resources->TryAddResource("coin", 12));
  EXPECT_EQ(PanelText(), "<sprite name=coin> 12");
  ASSERT_TRUE(resources->TryAddResource("wood", 5));
  ASSERT_TRUE(resources->TryAddResource("coin", 0.5));
  EXPECT_EQ(PanelText(), "<sprite name=coin> 12.5");
  // The location reset hides the label until coin is in the stock again.
  slot->ResetData();
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(resources->TryAddResource("wood", 1));
  EXPECT_FALSE(PanelShown());
  ASSERT_TRUE(resources->TryAddResource("coin", 0));
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(PanelText(), "<sprite name=coin> 0");
}

TEST_F(ResourcesFeedback, ACoinLabelRisesWaitsAndFliesIntoThePanel) {
  Engine::Transform& coinsPanel = *flying->CoinsPanel();
  const glm::vec3 start = Start();
  Engine::Ref<ResourceUI> label = flying->Show("coin", 12, figure->GetTransform());
  ASSERT_NE(label.Get(), nullptr);
  EXPECT_EQ(label->Label()->GetText(), "<sprite name=coin> 12");
  EXPECT_EQ(label->GetTransform().LocalScale(), glm::vec3(0));
  ExpectNear(label->GetTransform().Position(), start, 0.01f);

  Run(0.5f);
  ExpectNear(label->GetTransform().Position(), start + glm::vec3(0, 200, 0), 1.0f);
  EXPECT_NEAR(label->GetTransform().LocalScale().x, 1.0f, 1e-3f);
  // The half-second wait before it flies on.
  Run(0.45f);
  ExpectNear(label->GetTransform().Position(), start + glm::vec3(0, 200, 0), 1.0f);
  EXPECT_EQ(coinsPanel.LocalScale(), glm::vec3(1));

  Run(0.6f);
  EXPECT_FALSE(Flying(label)) << "the label is put away on arrival";
  // The pulse started at arrival (1.5 s) and runs back to 1 over 0.25 s.
  EXPECT_GT(coinsPanel.LocalScale().x, 1.05f);
  EXPECT_LT(coinsPanel.LocalScale().x, 1.2f);
  Run(0.25f);
  EXPECT_NEAR(coinsPanel.LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(ResourcesFeedback, OtherResourcesShrinkAwayWithoutTouchingThePanel) {
  Engine::Transform& coinsPanel = *flying->CoinsPanel();
  const glm::vec3 start = Start();
  Engine::Ref<ResourceUI> wood = flying->Show("wood", 3, figure->GetTransform());
  ASSERT_NE(wood.Get(), nullptr);
  EXPECT_EQ(wood->Label()->GetText(), "<sprite name=wood> 3");
  Run(0.5f);
  ExpectNear(wood->GetTransform().Position(), start + glm::vec3(0, 200, 0), 1.0f);
  // In-back: a small swell first, then down to nothing by 0.25 s.
  Run(0.2f);
  ASSERT_TRUE(Flying(wood));
  EXPECT_LT(wood->GetTransform().LocalScale().x, 0.9f);
  Run(0.1f);
  EXPECT_FALSE(Flying(wood));
  EXPECT_EQ(coinsPanel.LocalScale(), glm::vec3(1));
}

// Two deliveries at once fly on their own tweens: killing one label's tweens leaves the
// other's running.
TEST_F(ResourcesFeedback, LabelsFlyIndependently) {
  Engine::Ref<ResourceUI> first = flying->Show("coin", 1, figure->GetTransform());
  Run(0.25f);
  Engine::Ref<ResourceUI> second = flying->Show("coin", 2, figure->GetTransform());
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  const float firstHeight = first->GetTransform().Position().y;
  EXPECT_GT(firstHeight, second->GetTransform().Position().y + 50.0f);
  Run(1.3f);
  EXPECT_FALSE(Flying(first));
  ASSERT_TRUE(Flying(second));
  Run(0.3f);
  EXPECT_FALSE(Flying(second));
}

// A landed label is hidden and kept: the next delivery flies the same one, from the start,
// without a heap allocation; more labels in the air at once than are kept makes new ones.
// Saving held off: the periodic save pass allocates on its own.
class KeptLabels : public ResourcesFeedback {
 protected:
  KeptLabels() { ::setenv("MERGECAMP_SAVE_PERIOD", "86400", 1); }
  ~KeptLabels() override { ::unsetenv("MERGECAMP_SAVE_PERIOD"); }
};

TEST_F(KeptLabels, LandedLabelsFlyAgainWithoutAllocating) {
  Engine::Ref<ResourceUI> first = flying->Show("coin", 12, figure->GetTransform());
  Run(1.6f);
  ASSERT_TRUE(first.IsAlive());
  ASSERT_FALSE(Flying(first));

  const glm::vec3 start = Start();
  Support::AllocationScope scope;
  Engine::Ref<ResourceUI> again = flying->Show("wood", 3, figure->GetTransform());
  const std::uint64_t showing = scope.Count();
  EXPECT_EQ(again.Get(), first.Get());
  ASSERT_TRUE(Flying(again));
  EXPECT_EQ(again->Resource(), "wood");
  EXPECT_EQ(again->Amount(), 3);
  EXPECT_EQ(again->Label()->GetText(), "<sprite name=wood> 3");
  EXPECT_EQ(again->GetTransform().LocalScale(), glm::vec3(0));
  ExpectNear(again->GetTransform().Position(), start, 0.01f);
  Run(0.5f);
  ExpectNear(again->GetTransform().Position(), start + glm::vec3(0, 200, 0), 1.0f);
  Run(0.3f);
  EXPECT_FALSE(Flying(again));
  EXPECT_EQ(showing, 0u);
  EXPECT_EQ(scope.Count(), 0u) << "the whole second flight";
  EXPECT_EQ(flying->CoinsPanel()->LocalScale(), glm::vec3(1)) << "wood does not pulse the panel";

  // Two at once with one kept: the kept one and a new one.
  Engine::Ref<ResourceUI> a = flying->Show("coin", 1, figure->GetTransform());
  Engine::Ref<ResourceUI> b = flying->Show("coin", 2, figure->GetTransform());
  ASSERT_TRUE(Flying(a) && Flying(b));
  EXPECT_EQ(a.Get(), first.Get());
  EXPECT_NE(b.Get(), first.Get());
  EXPECT_EQ(b->Label()->GetText(), "<sprite name=coin> 2");
  Run(1.6f);
  EXPECT_FALSE(Flying(a));
  EXPECT_FALSE(Flying(b));
  EXPECT_EQ(app.Scenes().FindObjectsOfType<ResourceUI>(true).size(), 2u);
}

// The controller leaving mid-flight takes its labels with it rather than leaving them to call
// back into it.
TEST_F(ResourcesFeedback, LabelsInTheAirGoWithTheirController) {
  Engine::Ref<ResourceUI> landed = flying->Show("coin", 1, figure->GetTransform());
  Run(1.6f);
  Engine::Ref<ResourceUI> rising = flying->Show("coin", 2, figure->GetTransform());
  Run(0.25f);
  Engine::Ref<ResourceUI> waiting = flying->Show("coin", 3, figure->GetTransform());
  Run(0.6f);
  ASSERT_TRUE(Flying(rising) && Flying(waiting));
  Engine::Object::Destroy(flying);
  Run(Frame);
  EXPECT_FALSE(rising.IsAlive());
  EXPECT_FALSE(waiting.IsAlive());
  EXPECT_FALSE(landed.IsAlive()) << "the kept labels go too";
  Run(2);
}

}  // namespace ResourcesFeedbackTests
