#pragma once
// Registers the engine's own component types under the names scene and template files use
// ("Camera", "BoxCollider", "Canvas", "Button" ...). Every Application does this when it is
// made; game layers register their own types on top.

namespace Engine {

class ComponentRegistry;

void RegisterBuiltInComponents(ComponentRegistry& registry);

}  // namespace Engine
