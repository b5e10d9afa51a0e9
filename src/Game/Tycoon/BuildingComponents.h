#pragma once
// Gives the buildings' scene components the names scene and template files use.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Tycoon {

void RegisterBuildingComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Tycoon
