/*
 * Writes each URL it is given to the log and does nothing else with it.
 */
#include "Engine/IO/LoggingUrlOpener.h"

#include <string>

#include "Engine/Log/Logger.h"

namespace Engine::IO {

void LoggingUrlOpener::Open(std::string_view url) {
  logger.Log("Not opening " + std::string(url) + ": no browser in this mode");
}

}  // namespace Engine::IO
