#include "Game/Common/UI/ComponentRegistration.h"

#include "Core/UI/ComponentRegistration.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Game/Common/UI/ButtonSound.h"

namespace Game::Common::UI {

void RegisterComponents(Engine::ComponentRegistry& registry) {
  Core::UI::RegisterComponents(registry);
  registry.Register<ButtonSound>("ButtonSound");
}

}  // namespace Game::Common::UI
