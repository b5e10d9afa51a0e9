#pragma once
// Registers every Core component type under the name scene and template files use
// ("ButtonFX", "RoundedRect", "CanvasModal" ...) and the localisation bindings ("LocalizeText"
// ...), on top of the engine's own, and the Core types data may name (the type registry's
// "Core.*" assemblies). RegisterCoreAssets does the same for Core's asset types ("ModalsInfo").

namespace Engine {
class AssetRegistry;
class ComponentRegistry;
}  // namespace Engine

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry);
void RegisterCoreAssets(Engine::AssetRegistry& registry);

}  // namespace Core
