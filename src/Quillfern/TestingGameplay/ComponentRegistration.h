#pragma once
// Gives the developer console's components the names scene and template files use.

namespace Engine {
class ComponentRegistry;
}

namespace Quillfern::TestingGameplay {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Quillfern::TestingGameplay
