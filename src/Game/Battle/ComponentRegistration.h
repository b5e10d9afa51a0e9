#pragma once
// Gives the battle entities' behaviour components (state machines, movement, attack, ability,
// projectiles, spell effects, the animator adapter and the attack-event handler) and the
// battle area the names scene and template files use. Called once per application.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Battle {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Battle
