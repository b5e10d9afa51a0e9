#pragma once
// The configuration assets of one application: reads <content>/assets/<path>.json on first
// use, keeps each asset by its path for the rest of the run, and makes assets by type name.
//
//   app.Assets().Register<BuildingsInfo>("BuildingsInfo");
//
//   // data/assets/Tables/Buildings.json
//   {"$type": "BuildingsInfo", "dataUrl": "https://...", "timeout": 5}
//
// A file is one JSON object of its type's Fields() (read as component fields are in scene
// files, comments allowed). "$type" names a registered type; without it the type is the one
// the reader implies (the T of an AssetRef<T>, or a SingletonAsset's own type). Any number of
// files may hold assets of one type. Unknown keys and bad values are logged as warnings
// "<file>: <location>: <message>" and skipped; a missing, oversized or malformed file, one whose
// top is not an object or that names an unknown type is not used.
//
// An asset is cached before its fields are read, so assets may refer to each other (or to
// themselves) without reading any file twice; chains of assets that are still being read are
// cut at MaxDepth.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class Application;

class AssetRegistry {
 public:
  static constexpr std::uintmax_t MaxFileSize = 16u * 1024u * 1024u;
  static constexpr int MaxDepth = 32;

  struct Type {
    std::string Name;
    std::type_index Index;
    std::unique_ptr<Asset> (*Create)();
    // Fills the asset's fields from its file's object; "$type" belongs to the file.
    void (*Read)(Asset& asset, const Json& document, JsonReadContext& context);
  };

  struct LoadResult {
    Asset* Value = nullptr;
    std::string File;
    // Why Value is null: "<file>: <what>".
    std::string Error;
    // The path names no file (or could not name one): nothing was wrong with any content.
    bool Missing = false;
  };

  explicit AssetRegistry(Application& application);
  ~AssetRegistry();
  AssetRegistry(const AssetRegistry&) = delete;
  AssetRegistry& operator=(const AssetRegistry&) = delete;

  // False (and a logged error) when the name is taken by another type or the type is
  // registered under another name. Registering the same pair twice is harmless.
  template <class T>
  bool Register(std::string_view name);
  const Type* Find(std::string_view name) const;
  const Type* Find(std::type_index type) const;

  // How a file that names no "$type" is read when T is wanted: T's registration, else T made
  // and filled as it is; null when T cannot be made (abstract, no default constructor).
  template <class T>
  const Type* Implied() const;

  // The asset at path (below assets/, without ".json"): the one already read, or read now.
  // implied may be null (then the file must name its "$type").
  LoadResult Load(std::string_view path, const Type* implied);
  // Every asset file below assets/<folder>/ (sub-folders included), each read as Load reads
  // it, in the order of their paths: what a game engine's "load all resources of a folder"
  // gives. A result with a null Value carries its Error; a folder that is missing (or not a
  // content name) gives nothing.
  std::vector<LoadResult> LoadAll(std::string_view folder, const Type* implied = nullptr);
  // The asset at path while it is alive, without reading anything.
  Asset* Loaded(std::string_view path) const;
  // Every asset read so far that is still alive, in the order they were read.
  std::vector<Asset*> LoadedAssets() const;
  // Hands the ownership of a read asset to the caller; the asset stays the one found at its
  // path while it is alive. Null when the registry does not own it.
  std::unique_ptr<Asset> Release(const Asset& asset);

  // Frees every asset the registry still owns; references to them read empty. The
  // application does this as it shuts down.
  void UnloadAll();

  // <content>/assets/<path>.json as messages spell it.
  std::string FileOf(std::string_view path) const;

  // The application whose registry is making an asset on this thread right now, if any.
  static Application* ReadingFor();

 private:
  struct Cached {
    Ref<Asset> Value;
    std::unique_ptr<Asset> Owned;
    std::uint64_t Serial = 0;
  };

  bool Add(Type type);
  void Report(const std::string& file, const std::vector<JsonProblem>& problems);

  Application& app;
  std::vector<std::unique_ptr<Type>> types;
  std::map<std::string, const Type*, std::less<>> byName;
  std::unordered_map<std::type_index, const Type*> byIndex;
  std::map<std::string, Cached, std::less<>> cache;
  std::uint64_t reads = 0;
  int depth = 0;
};

namespace AssetRegistryDetail {

template <class T>
AssetRegistry::Type MakeType(std::string name) {
  static_assert(std::is_base_of_v<Asset, T>, "only types derived from Engine::Asset are assets");
  static constexpr std::string_view fileKeys[] = {"$type"};
  return AssetRegistry::Type{
      std::move(name),
      std::type_index(typeid(T)),
      []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); },
      [](Asset& asset, const Json& document, JsonReadContext& context) {
        ReadFields(document, static_cast<T&>(asset), context, fileKeys, asset.TypeName());
      },
  };
}

}  // namespace AssetRegistryDetail

template <class T>
bool AssetRegistry::Register(std::string_view name) {
  static_assert(!std::is_abstract_v<T> && std::is_default_constructible_v<T>,
                "a registered asset type is made by name, so it needs a default constructor");
  return Add(AssetRegistryDetail::MakeType<T>(std::string(name)));
}

template <class T>
const AssetRegistry::Type* AssetRegistry::Implied() const {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return nullptr;
  } else {
    if (const Type* registered = Find(std::type_index(typeid(T)))) return registered;
    static const Type unregistered = AssetRegistryDetail::MakeType<T>(std::string(TypeNameOf<T>()));
    return &unregistered;
  }
}

}  // namespace Engine
