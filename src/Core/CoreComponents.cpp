#include "Core/CoreComponents.h"

#include "Core/Audio/Controller/AudioController.h"
#include "Core/UI/ComponentRegistration.h"
#include "Engine/Scene/ComponentRegistry.h"

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) {
  UI::RegisterComponents(registry);
  registry.Register<Audio::Controller::AudioController>("AudioController");
}

}  // namespace Core
