/*
 * Keeps non-owning pointers in the order added; adding twice stores one entry, and removing an
 * absent raycaster does nothing.
 */
#include "Engine/Input/RaycasterRegistry.h"

#include <algorithm>

namespace Engine {

void RaycasterRegistry::Add(IRaycaster& raycaster) {
  if (std::find(raycasters.begin(), raycasters.end(), &raycaster) == raycasters.end()) raycasters.push_back(&raycaster);
}

void RaycasterRegistry::Remove(IRaycaster& raycaster) { std::erase(raycasters, &raycaster); }

}  // namespace Engine
