/*
 * Reads the content type of an HTTP request, answering a null request with a logged error and an
 * empty string.
 */
#include "Quillfern/Helpers/Extensions/ExtensionsWeb.h"

#include <fmt/format.h>

#include "Engine/Log/Logger.h"
#include "Engine/Net/HttpClient.h"

namespace Quillfern::Helpers::Extensions {

std::string ExtensionsWeb::GetContentType(const Engine::HttpRequest* handler) {
  if (handler == nullptr) {
    Engine::Logger::ErrorToCurrent(fmt::format("{0} is not available in {1}", "GetContentType", "null"));
    return {};
  }
  return handler->ContentType();
}

}  // namespace Quillfern::Helpers::Extensions
