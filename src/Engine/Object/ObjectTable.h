#pragma once
// The table every live engine object is entered in. A handle is {index, generation}: when an
// object is freed its slot's generation moves on, so old handles stop resolving instead of
// pointing at whatever reuses the slot.

#include <cstdint>
#include <vector>

namespace Engine {

class Object;

struct ObjectId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 never names a live object

  bool IsNull() const { return Generation == 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class ObjectTable {
 public:
  ObjectId Add(Object* object);
  void Remove(ObjectId id);
  Object* Get(ObjectId id) const {
    if (id.Index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.Index];
    return slot.Generation == id.Generation ? slot.Target : nullptr;
  }
  std::size_t LiveCount() const { return liveCount; }

 private:
  struct Slot {
    Object* Target = nullptr;
    std::uint32_t Generation = 0;
  };
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t liveCount = 0;
};

}  // namespace Engine
