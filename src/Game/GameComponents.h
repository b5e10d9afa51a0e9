#pragma once
// Gives every game component type (and the toolkit's and engine's below them) the name scene
// and template files use, and every game asset type the name its files give as "$type", and
// adds the game's sounds to the application's generated clips. Apps and tests call it once
// per application.

namespace Engine {
class Application;
}

namespace Game {

void RegisterGameTypes(Engine::Application& app);

}  // namespace Game
