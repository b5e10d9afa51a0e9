#include "Game/Core/Controller/TablesInitializer.h"

#include <unordered_set>

#include "Game/Core/Controller/Balance.h"
#include "Quillfern/Helpers/Utils/RemoteData.h"

namespace Game::Core::Controller {

TablesInitializer::TablesInitializer(Engine::DI::Resolver& resolver) : balance(resolver.TryResolve<Balance>()) {}

void TablesInitializer::Initialize() {
  if (balance == nullptr) return;
  // A table listed twice would start two fetches while its first one runs.
  std::unordered_set<const Quillfern::Helpers::Utils::RemoteData*> seen;
  for (const Engine::AssetRef<Engine::Asset>& entry : balance->Tables()) {
    auto* table = dynamic_cast<Quillfern::Helpers::Utils::RemoteData*>(entry.Get());
    if (table == nullptr || !seen.insert(table).second) continue;
    table->Init();
    ++initialized;
  }
}

}  // namespace Game::Core::Controller
