#include "Quillfern/Helpers/Singletons/SingletonAsset.h"

namespace Quillfern::Helpers::Singletons::Detail {

Engine::Asset* LoadAsset(Engine::Application& app, const std::string& path,
                         const Engine::AssetRegistry::Type* implied) {
  const Engine::AssetRegistry::LoadResult loaded = app.Assets().Load(path, implied);
  // A type without a file simply has no asset: only the caller's error says so.
  if (loaded.Value == nullptr && !loaded.Missing) app.GetLogger().LogWarning(loaded.Error);
  return loaded.Value;
}

void ReportWrongType(Engine::Application& app, const Engine::Asset& asset, std::string_view wanted) {
  app.GetLogger().LogWarning(app.Assets().FileOf(asset.GetPath()) + ": $type: " + std::string(asset.TypeName()) +
                             " is not a " + std::string(wanted));
}

}  // namespace Quillfern::Helpers::Singletons::Detail
