/*
 * Ties each type to the string under which the engine's registries know it. Components and assets
 * are registered apart because they are needed at different times.
 */
#include "Quillfern/Localization/LocalizationTypes.h"

#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Quillfern/Localization/Example.h"
#include "Quillfern/Localization/LocalizationTable.h"
#include "Quillfern/Localization/LocalizeImage.h"
#include "Quillfern/Localization/LocalizeText.h"

namespace Quillfern::Localization {

void RegisterLocalizationComponents(Engine::ComponentRegistry& components) {
  components.Register<LocalizeText>("LocalizeText");
  components.Register<LocalizeTextMesh>("LocalizeTextMesh");
  components.Register<LocalizeTextPro>("LocalizeTextPro");
  components.Register<LocalizeRichText>("LocalizeRichText");
  components.Register<LocalizeImage>("LocalizeImage");
  components.Register<Example>("Example");
}

// Localizator's start calls this just before it loads the translation folder, once for each
// application's state.
void RegisterLocalizationAssets(Engine::AssetRegistry& assets) {
  assets.Register<LocalizationTable>("LocalizationTable");
}

}  // namespace Quillfern::Localization
