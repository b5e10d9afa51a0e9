#pragma once
// Registers every Core component type under the name scene and template files use
// ("ButtonFX", "RoundedRect" ...) and the localisation bindings ("LocalizeText" ...), on top of
// the engine's own.

namespace Engine {
class ComponentRegistry;
}

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry);

}  // namespace Core
