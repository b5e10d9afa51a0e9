#pragma once
// A slot that knows how to reset itself when its state is reset; other slots are replaced by
// new ones. The priority says whose data is being reset.

namespace Quillfern::Persistence {

enum class DataPriority : int { App = -4096, User = 0, Company = 4096 };

class IResettable {
 public:
  virtual ~IResettable() = default;
  virtual void Reset(DataPriority priority) = 0;
};

}  // namespace Quillfern::Persistence
