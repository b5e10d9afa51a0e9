#pragma once
// Gives the game's shared UI component types, and the UI toolkit's below them, the names
// scene and template files use. Apps and tests call it once per application.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Common::UI {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Common::UI
