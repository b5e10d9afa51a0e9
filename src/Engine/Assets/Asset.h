#pragma once
// Base of configuration assets: data that ships as files under <content>/assets/ (tables,
// settings, registries), is read once per application and shared by everything that names it.
// The authored members are the type's Fields() table (Engine/Reflection/Fields.h); how files
// name an asset's type and how fields refer to assets is AssetRegistry's and AssetRef's.
//
// An asset is an Engine::Object, so a Ref or AssetRef to one reads empty once it is gone.

#include <string>
#include <string_view>

#include "Engine/Object/Object.h"

namespace Engine {

namespace DI {
template <class T>
class RegistrationBuilder;
}

class Asset : public Object {
 public:
  // A scope that registers this asset exposes it as its concrete type and as whatever this
  // adds (registration.AsIfInstanceOf<IBalanceTable>() ...): C++ cannot list a type's bases.
  virtual void ExposeInterfaces(DI::RegistrationBuilder<Asset>& registration) const { (void)registration; }

  // Called by the registry once the fields of the asset's file are read (not for an asset
  // made in code): where an asset starts what its data asks for. An exception is logged
  // as an error "<file>: <what>" and the asset is still used.
  virtual void OnLoaded() {}

  // The name it was registered under, else its C++ name.
  std::string_view TypeName() const override;
  // The path below assets/ it was read from ("Tables/Buildings"); empty for one made in code.
  const std::string& GetPath() const { return assetPath; }

 protected:
  // Belongs to the application whose registry is reading it, else to the thread's current
  // one (std::logic_error without either: an asset outside any game is a programming mistake).
  Asset();
  explicit Asset(Application& app);

 private:
  friend class AssetRegistry;
  std::string assetPath;
};

}  // namespace Engine
