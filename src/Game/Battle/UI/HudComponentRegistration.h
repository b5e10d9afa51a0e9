#pragma once
// The battle head-up display's components under their file names.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Battle::UI {

void RegisterHudComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Battle::UI
