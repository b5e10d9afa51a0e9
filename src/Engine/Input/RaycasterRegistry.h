#pragma once
// The raycasters of one application (see IRaycaster in PointerEvents.h); raycaster
// components add themselves when enabled and remove themselves when disabled.

#include <vector>

namespace Engine {

class IRaycaster;

class RaycasterRegistry {
 public:
  void Add(IRaycaster& raycaster);
  void Remove(IRaycaster& raycaster);
  const std::vector<IRaycaster*>& All() const { return raycasters; }

 private:
  std::vector<IRaycaster*> raycasters;
};

}  // namespace Engine
