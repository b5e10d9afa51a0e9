#include "Core/CoreComponents.h"

#include "Core/UI/ComponentRegistration.h"

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) { UI::RegisterComponents(registry); }

}  // namespace Core
