#pragma once
// Registers the shared toolkit's component types under the names scene and template files
// use ("RoundedRect" ...), on top of the engine's own.

namespace Engine {
class ComponentRegistry;
}

namespace Core {

void RegisterCoreComponents(Engine::ComponentRegistry& registry);

}  // namespace Core
