#pragma once

#include <string_view>

#include "Engine/Object/Object.h"

namespace Quillfern::Helpers::Extensions {

struct ExtensionsObject {
  // Drops a trailing "(...)" from the name (unless its "(" is the first character), then
  // appends "(postfix)" when postfix is not empty: "Panel(Clone)" with "3" becomes "Panel(3)",
  // with "" "Panel".
  static void SetNamePostfix(Engine::Object& object, std::string_view postfix);
};

}  // namespace Quillfern::Helpers::Extensions
