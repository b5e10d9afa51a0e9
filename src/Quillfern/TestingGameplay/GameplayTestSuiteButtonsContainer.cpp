/*
 * Resolves the parent reference anew on each call, using the component's own transform whenever
 * the reference yields null.
 */
#include "Quillfern/TestingGameplay/GameplayTestSuiteButtonsContainer.h"

#include "Engine/Object/Transform.h"

namespace Quillfern::TestingGameplay {

Engine::Transform& GameplayTestSuiteButtonsContainer::ButtonsParent() const {
  if (Engine::Transform* parent = buttonsParent.Get()) return *parent;
  return GetTransform();
}

}  // namespace Quillfern::TestingGameplay
