#pragma once
// Change events of fixed argument types, named so fields and signatures read plainly. They are
// the engine's Event and add nothing to it.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "Engine/Core/Event.h"
#include "Engine/Math/Color.h"

namespace Quillfern::Helpers::Events {

using EventBool = Engine::Event<bool>;
using EventInt = Engine::Event<int>;
using EventFloat = Engine::Event<float>;
using EventVector2 = Engine::Event<glm::vec2>;
using EventVector2Int = Engine::Event<glm::ivec2>;
using EventVector3 = Engine::Event<glm::vec3>;
using EventVector3Int = Engine::Event<glm::ivec3>;
using EventQuaternion = Engine::Event<glm::quat>;
using EventColor = Engine::Event<Engine::Color>;
using EventString = Engine::Event<std::string>;

template <class... Args>
  requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4)
using EventConcrete = Engine::Event<Args...>;

}  // namespace Quillfern::Helpers::Events
