#include "Game/Common/UI/ComponentRegistration.h"

#include "Core/CoreComponents.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Common/UI/ButtonSound.h"

namespace Game::Common::UI {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  ::Core::RegisterCoreComponents(registry);
  registry.Register<ButtonSound>("ButtonSound");
}

}  // namespace Game::Common::UI
