#pragma once
// State: one complete set of slots, as one distributor loads and saves it. A new state already
// holds a fresh slot of every unique type; loading fills those in place. Slots are never
// removed; enumeration is in the order the slots arrived.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quillfern/Persistence/IResettable.h"
#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/Slot.h"

namespace Engine {
class Logger;
}

namespace Quillfern::Persistence {

class Distributor;
class ISlotSerializer;
class ISlotsFactory;

class State {
 public:
  using Clock = std::chrono::system_clock;

  State(ISlotsFactory& slotsFactory, ISlotSerializer& slotSerializer, Distributor* source, Engine::Logger& logger);
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // The newest change known; initially the creation time.
  Clock::time_point ChangeTime;

  Distributor* Source() const { return source; }

  // The slot under UnifySlot(type, name), made through the factory when missing; null (logged)
  // when it cannot be made.
  Slot* Get(std::string_view slotTypeName, std::string_view name = {});
  template <class T>
  T* Get(std::string_view name = {}) {
    return dynamic_cast<T*>(Get(NameUtility::TypeName<T>(), name));
  }
  // The slot under key, without making one.
  Slot* Find(std::string_view key) const;

  // The smallest of the factory's version and every slot's.
  int Version() const;

  // Fills the slot under slotName (made when missing) from file bytes. An unknown slot type is
  // "Slot (<type>)<name> cannot be deserialized": thrown with throwOnError, else logged.
  void Deserialize(std::string_view slotTypeName, std::string_view slotName, std::string_view slotData,
                   bool throwOnError);
  // The slot's file bytes, in the form the serializer prefers; false when it failed (logged, or
  // described in failure when that is given).
  bool Serialize(const Slot& source, std::string& destination, std::string* failure = nullptr);

  // Gives the slot under key the contents of a new one made by the factory (not dirty), in
  // place: whoever holds the slot keeps a valid slot. Loading renews every slot first, and a
  // slot whose file failed part-way again, so nothing of memory or of a bad file mixes with what
  // is read. False when there is no such slot or the factory cannot make it.
  bool Renew(std::string_view key);
  void RenewAll();

  // Resettable slots reset themselves; the others are replaced by new unique slots with every
  // dirty bit set.
  void Reset(DataPriority priority);
  void SetDirtyNonInitial(int bitIndex);

  struct Entry {
    std::string Key;
    std::unique_ptr<Slot> Value;
  };
  std::vector<Entry>::const_iterator begin() const { return slots.begin(); }
  std::vector<Entry>::const_iterator end() const { return slots.end(); }
  std::size_t Count() const { return slots.size(); }
  const Entry& At(std::size_t position) const { return slots.at(position); }

 private:
  Slot* Store(std::string key, std::unique_ptr<Slot> slot);

  Distributor* source;
  ISlotsFactory& slotsFactory;
  ISlotSerializer& slotSerializer;
  Engine::Logger& logger;
  std::vector<Entry> slots;
  // Key to position in slots; keys compare ordinally.
  std::unordered_map<std::string, std::size_t> index;
};

}  // namespace Quillfern::Persistence
