#pragma once
// The one place where the engine's own component types get the names scene and template
// files use for them. Every Application calls it when it is made, so every app and test
// can author them.

namespace Engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Engine
