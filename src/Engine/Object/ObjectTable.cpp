/*
 * Fills the most recently freed slot first and grows only when none is free.
 */
#include "Engine/Object/ObjectTable.h"

namespace Engine {

ObjectId ObjectTable::Add(Object* object) {
  std::uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.push_back({});
  }
  Slot& slot = slots[index];
  slot.Target = object;
  // A slot used twice goes 0, 1 (live), 2 (free), 3 (live), so a handle with generation 1 no
  // longer matches.
  if (++slot.Generation == 0) slot.Generation = 1;  // skip the null generation on wrap-around
  ++liveCount;
  return {index, slot.Generation};
}

void ObjectTable::Remove(ObjectId id) {
  // A stale or repeated id stops here, so no slot is freed twice.
  if (Get(id) == nullptr) return;
  Slot& slot = slots[id.Index];
  slot.Target = nullptr;
  if (++slot.Generation == 0) slot.Generation = 1;
  freeSlots.push_back(id.Index);
  --liveCount;
}

}  // namespace Engine
