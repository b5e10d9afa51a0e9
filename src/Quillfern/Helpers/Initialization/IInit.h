#pragma once
// Something that needs one to five singletons, each initialized, before it can work; pass it
// to InitUtility::Init, which calls Init once all of them are.

#include <cstddef>

namespace Quillfern::Helpers::Initialization {

template <class... Singletons>
  requires(sizeof...(Singletons) >= 1 && sizeof...(Singletons) <= 5)
class IInit {
 public:
  virtual ~IInit() = default;
  virtual void Init(Singletons&... instances) = 0;
};

}  // namespace Quillfern::Helpers::Initialization
