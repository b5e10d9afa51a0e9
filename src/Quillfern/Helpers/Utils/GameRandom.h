#pragma once
// The generator the helpers draw from when they are not given one: the current application's
// (so a seeded run stays reproducible), or a generator of the thread's own when no
// application runs on it (tools, plain value tests).

#include "Engine/Math/Random.h"

namespace Quillfern::Helpers::Utils {

Engine::Random& GameRandom();

}  // namespace Quillfern::Helpers::Utils
