#pragma once
// Where the reactive types report problems: the engine log of the running application, or
// stderr when none is running (a tool, a test without an application).

#include <string_view>

namespace Quillfern::Helpers::Reactive {

class ReactiveLog {
 public:
  static void Error(std::string_view message);
};

}  // namespace Quillfern::Helpers::Reactive
