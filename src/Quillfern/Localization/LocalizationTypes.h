#pragma once
// Gives the localisation components the names scene and template files use ("LocalizeText",
// "LocalizeImage" ...) and the table asset its "$type" ("LocalizationTable"). The toolkit's
// registration includes the components; the localizator registers the asset type itself
// before it reads the tables.

namespace Engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace Engine

namespace Quillfern::Localization {

void RegisterLocalizationComponents(Engine::ComponentRegistry& components);
void RegisterLocalizationAssets(Engine::AssetRegistry& assets);

}  // namespace Quillfern::Localization
