#include "Core/CoreComponents.h"

#include "Core/UI/RoundedRectGraphic.h"
#include "Engine/Scene/ComponentRegistry.h"

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) {
  registry.Register<UI::RoundedRectGraphic>("RoundedRect");
}

}  // namespace Core
