#pragma once
// Gives the camera's scene components (areas, the starting area, direct-transition holders)
// the names scene and template files use. Called once per application.

namespace Engine {
class ComponentRegistry;
}

namespace Game::Camera {

void RegisterComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Camera
