#pragma once
// Gives the UI toolkit's component types the names scene and template files use for them.
// Apps and tests call it once per application, after the engine registered its own types.

namespace Engine {
class ComponentRegistry;
}

namespace Core::UI {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Core::UI
