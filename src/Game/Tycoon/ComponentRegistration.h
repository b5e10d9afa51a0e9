#pragma once
// Gives the tycoon's scene components (workers, their places and figures, work processes,
// bubbles, buildings) the names scene and template files use. Called once per application.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Tycoon {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Tycoon
