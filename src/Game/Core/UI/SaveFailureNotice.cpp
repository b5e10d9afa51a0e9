/*
 * Copies the storage's failing flag onto the notice each frame; without a storage it counts as not
 * failing.
 */
#include "Game/Core/UI/SaveFailureNotice.h"

#include "Quillfern/Persistence/Storage.h"

namespace Game::Core::UI {

void SaveFailureNotice::Construct(Engine::DI::Resolver& resolver) {
  storage = resolver.TryResolve<Quillfern::Persistence::Storage>();
}

void SaveFailureNotice::Update() {
  Engine::GameObject* shown = notice.Get();
  if (shown == nullptr) return;
  const bool failing = storage != nullptr && storage->IsSavingFailing();
  // SetActive is called only when the state changes.
  if (shown->ActiveSelf() != failing) shown->SetActive(failing);
}

}  // namespace Game::Core::UI
