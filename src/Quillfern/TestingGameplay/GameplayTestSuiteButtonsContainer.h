#pragma once
// The page of one tab in the cheat window: its buttons are made under ButtonsParent.

#include <tuple>

#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::TestingGameplay {

class GameplayTestSuiteButtonsContainer : public Engine::Component {
 public:
  // The authored parent, else the container's own transform.
  Engine::Transform& ButtonsParent() const;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("buttonsParent", &GameplayTestSuiteButtonsContainer::buttonsParent)};
  }

 private:
  Engine::Ref<Engine::Transform> buttonsParent;
};

}  // namespace Quillfern::TestingGameplay
