#pragma once
// Registers the modal module: its component types under the names scene and template files
// use, its types under the "Core.Modals" assembly of the type registry (so data can name them
// as SerializableTypes), and the ModalsInfo asset type.

namespace Engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace Engine

namespace Core::Serialization {
class TypeRegistry;
}

namespace Core::Modals {

inline constexpr const char* AssemblyName = "Core.Modals";

void RegisterComponents(Engine::ComponentRegistry& registry);
void RegisterTypes(Serialization::TypeRegistry& registry);
void RegisterAssets(Engine::AssetRegistry& registry);

}  // namespace Core::Modals
