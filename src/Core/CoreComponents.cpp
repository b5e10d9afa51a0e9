#include "Core/CoreComponents.h"

#include "Core/UI/ComponentRegistration.h"
#include "Quillfern/Localization/LocalizationTypes.h"

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry) {
  UI::RegisterComponents(registry);
  Quillfern::Localization::RegisterLocalizationComponents(registry);
}

}  // namespace Core
