/*
 * Ties each new asset to an application before its Object base is built, and reports its type name
 * through that application's registry.
 */
#include "Engine/Assets/Asset.h"

#include <stdexcept>

#include "Engine/Application.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Engine/Reflection/TypeName.h"

namespace Engine {

namespace {

Application& OwningApplication() {
  // The reading registry comes first, so an asset it makes joins its application even while
  // another one is current.
  if (Application* reading = AssetRegistry::ReadingFor()) return *reading;
  if (Application* running = Application::Current()) return *running;
  throw std::logic_error("An asset was made on a thread without an application");
}

}  // namespace

Asset::Asset() : Asset(OwningApplication()) {}

Asset::Asset(Application& app) : Object(app, std::string()) {}

std::string_view Asset::TypeName() const {
  if (const AssetRegistry::Type* type = GetApplication().Assets().Find(std::type_index(typeid(*this)))) {
    return type->Name;
  }
  return DemangledName(typeid(*this));
}

}  // namespace Engine
