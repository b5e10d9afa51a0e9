#pragma once
// Starts the balance tables when the application scope is built: Init on every RemoteData
// listed in the Balance asset's tables, once each, in list order. A table in mode OnInit
// fetches then; every other one marks its shipped records ready at once, so controllers that
// wait for OnDataReady see it before the first location opens.
//
// The balance tables have no other owner that could call Init; tables owned elsewhere (the
// localisation) are left to their owner, so no table is initialised twice. Without a Balance
// in the scope there is nothing to start.

#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/Resolver.h"

namespace Game::Core::Controller {

class Balance;

class TablesInitializer final : public Engine::DI::IInitializable {
 public:
  explicit TablesInitializer(Engine::DI::Resolver& resolver);

  void Initialize() override;
  // How many tables Initialize called Init on.
  int InitializedCount() const { return initialized; }

 private:
  Balance* balance;
  int initialized = 0;
};

}  // namespace Game::Core::Controller
