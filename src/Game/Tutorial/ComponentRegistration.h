#pragma once
// The tutorial's scene components, by the type names scene files use.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Tutorial {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Tutorial
