#pragma once
// A developer's key while playing: F5 asks every table asset read so far to fetch its sheet
// again (RemoteData::FetchAllLoaded), so a designer who changed a sheet sees it without a
// restart. Lives on the application scope's object, which is kept across scene loads.
// The fetches log their own progress; this logs how many tables were asked.

#include "Engine/Input/KeyCode.h"
#include "Engine/Object/Component.h"

namespace Game::Core::Utils {

class TablesRefetchKey : public Engine::Component {
 public:
  static constexpr Engine::KeyCode Key = Engine::KeyCode::F5;

 protected:
  void Update() override;
};

}  // namespace Game::Core::Utils
