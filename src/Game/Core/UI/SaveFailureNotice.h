#pragma once
// Shows its notice object while the storage cannot save (a full disk, a read-only folder) and
// hides it once saving works again, so the player knows progress is at risk without a dialog
// getting in the way of play. It asks the storage every frame (a flag read, no allocation)
// rather than listening, so it is right from its first frame whenever it is created.

#include <tuple>

#include "Engine/DI/Resolver.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"

namespace Quillfern::Persistence {
class Storage;
}

namespace Game::Core::UI {

class SaveFailureNotice : public Engine::Component {
 public:
  void Construct(Engine::DI::Resolver& resolver);

  Engine::GameObject* Notice() const { return notice.Get(); }
  void SetNotice(Engine::GameObject* value) { notice = value; }

  static constexpr auto Fields() { return std::tuple{Engine::Field("notice", &SaveFailureNotice::notice)}; }

 protected:
  void Update() override;

 private:
  Engine::Ref<Engine::GameObject> notice;
  Quillfern::Persistence::Storage* storage = nullptr;
};

}  // namespace Game::Core::UI
