#pragma once

#include <string>

namespace Engine {
class HttpRequest;
}

namespace Quillfern::Helpers::Extensions {

struct ExtensionsWeb {
  // The response's Content-Type as the server sent it. Without a request to read it from, the
  // error "GetContentType is not available in <request>" is logged and the answer is empty.
  static std::string GetContentType(const Engine::HttpRequest* handler);
};

}  // namespace Quillfern::Helpers::Extensions
