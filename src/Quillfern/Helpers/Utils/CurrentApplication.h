#pragma once
// The application a static helper works for when it is not told: the thread's current one.

#include <string_view>

#include "Engine/Application.h"

namespace Quillfern::Helpers::Utils {

// Throws std::logic_error naming who asked when the thread has no application: a static
// helper used outside any game is a programming mistake, not a game rule failing.
Engine::Application& CurrentApplication(std::string_view who);

}  // namespace Quillfern::Helpers::Utils
