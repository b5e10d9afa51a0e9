#pragma once
// Registers the merge grid's scene components by the names scenes and templates use.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Merge {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Merge
