/*
 * Polls the key on each Update and leaves at once unless it went down; a press starts the fetches
 * and logs the count returned.
 */
#include "Game/Core/Utils/TablesRefetchKey.h"

#include <string>

#include "Engine/Application.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Game::Core::Utils {

void TablesRefetchKey::Update() {
  if (!GetApplication().GetInput().GetKeyDown(Key)) return;
  const int asked = Quillfern::Helpers::Utils::RemoteData::FetchAllLoaded(GetApplication());
  GetApplication().GetLogger().Log("Fetching " + std::to_string(asked) + " tables again", this);
}

}  // namespace Game::Core::Utils
