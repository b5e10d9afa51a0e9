#pragma once
// A field that refers to a configuration asset (see AssetRegistry.h). Authored as the asset's
// path below assets/, without ".json", or null:
//
//   {"type": "BalanceView", "balance": "Game/Balance", "tables": ["Tables/Buildings", null]}
//
//   Engine::AssetRef<Balance> balance;
//   std::vector<Engine::AssetRef<RemoteData>> tables;   // each file names its own "$type"
//
// The asset is read (or found, when something read it before) while the field is read. A
// file that names no "$type" is read as T when T can be made; so a list of AssetRef<T> of an
// abstract T holds assets of different concrete types, each the one its file names. An asset
// that is not a T, or a path that names no readable asset, is reported as a problem at the
// field's location and leaves the field empty (holding the authored path).
//
// Like a Ref, it reads empty once the asset is gone.

#include <cstddef>
#include <string>
#include <utility>

#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Object/Ref.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  AssetRef(T* asset) : target(asset) {  // NOLINT: referring to an asset is the common case
    if (asset != nullptr) path = asset->GetPath();
  }

  T* Get() const { return target.Get(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // As authored, also when it named nothing usable; empty for null.
  const std::string& Path() const { return path; }

  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.Get() == b.Get(); }
  friend bool operator==(const AssetRef& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class>
  friend struct JsonCodec;

  Ref<T> target;
  std::string path;
};

template <class T>
struct JsonCodec<AssetRef<T>> {
  static void Read(const Json& json, AssetRef<T>& value, JsonReadContext& context) {
    if (json.is_null()) {
      value = nullptr;
      return;
    }
    if (!json.is_string()) {
      context.Report("expected the path of an asset, like \"Tables/Buildings\", or null");
      return;
    }
    if (context.Assets == nullptr) {
      context.Report("asset references cannot be read here");
      return;
    }
    value = nullptr;
    value.path = json.get<std::string>();
    const AssetRegistry::LoadResult loaded = context.Assets->Load(value.path, context.Assets->template Implied<T>());
    if (loaded.Value == nullptr) {
      context.Report("asset \"" + value.path + "\" not loaded: " + loaded.Error);
      return;
    }
    T* typed = dynamic_cast<T*>(loaded.Value);
    if (typed == nullptr) {
      const AssetRegistry::Type* wanted = context.Assets->Find(std::type_index(typeid(T)));
      context.Report("asset \"" + value.path + "\" is a " + std::string(loaded.Value->TypeName()) + ", not a " +
                     (wanted != nullptr ? wanted->Name : std::string(TypeNameOf<T>())));
      return;
    }
    value.target = typed;
  }
  static Json Write(const AssetRef<T>& value, JsonWriteContext&) {
    // An asset made in code has no path to write.
    if (value.Get() == nullptr || value.Get()->GetPath().empty()) return nullptr;
    return value.Get()->GetPath();
  }
};

}  // namespace Engine
