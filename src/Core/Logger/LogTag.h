#pragma once
// The game area a message comes from; its name is the tag the engine log prints.

#include <string>

namespace Core::Logger {

enum class LogTag { Common = 0, DI = 1, Camera = 2, Battle = 3, Merge = 4, Tycoon = 5, Economy = 6, UI = 7 };

// "Battle" for LogTag::Battle; a value outside the list reads as its number.
std::string ToString(LogTag tag);

}  // namespace Core::Logger
