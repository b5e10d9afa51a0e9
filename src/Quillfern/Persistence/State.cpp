/*
 * Holds slots in arrival order in a vector, with a map from key to position for lookup. Get and
 * Deserialize look in the map first and go to the factory on a miss, then add the new slot through
 * Store. Positions stay valid because entries are only appended, and slot pointers survive growth
 * of the vector because only the owning pointers move.
 */
#include "Quillfern/Persistence/State.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"
#include "Quillfern/Persistence/ISlotSerializer.h"
#include "Quillfern/Persistence/ISlotsFactory.h"

namespace Quillfern::Persistence {

State::State(ISlotsFactory& factory, ISlotSerializer& serializer, Distributor* owner, Engine::Logger& log)
    : ChangeTime(Clock::now()), source(owner), slotsFactory(factory), slotSerializer(serializer), logger(log) {
  // The factory's types must be registered before a state is built; a unique type added later gets
  // its slot on the first Get.
  for (const SlotType& type : slotsFactory.UniqueSlotTypes()) Get(type.Name);
}

Slot* State::Find(std::string_view key) const {
  const auto found = index.find(std::string(key));
  return found == index.end() ? nullptr : slots[found->second].Value.get();
}

Slot* State::Get(std::string_view slotTypeName, std::string_view name) {
  std::string key = NameUtility::UnifySlot(slotTypeName, name);
  if (Slot* existing = Find(key)) return existing;
  std::unique_ptr<Slot> created = slotsFactory.Create(slotTypeName, name);
  if (created == nullptr) {
    logger.LogError(Engine::Text::Format("Slot ({0}){1} cannot be created", slotTypeName, key));
    return nullptr;
  }
  return Store(std::move(key), std::move(created));
}

Slot* State::Store(std::string key, std::unique_ptr<Slot> slot) {
  Slot* stored = slot.get();
  // The position is taken before push_back, and key is copied here before it is moved below. The
  // key must be new, since emplace would keep an old position; both callers look it up first.
  index.emplace(key, slots.size());
  slots.push_back({std::move(key), std::move(slot)});
  return stored;
}

int State::Version() const {
  int version = slotsFactory.Version();
  // The oldest version wins: a factory at 5 with slots at 5 and 3 gives 3, and with no slots it
  // gives 5.
  for (const auto& entry : slots) version = std::min(version, static_cast<int>(entry.Value->Version));
  return version;
}

void State::Deserialize(std::string_view slotTypeName, std::string_view slotName, std::string_view slotData,
                        bool throwOnError) {
  // slotName serves as the key as it stands, without the UnifySlot step of Get, so it must already
  // be in key form.
  Slot* slot = Find(slotName);
  if (slot == nullptr) {
    if (std::unique_ptr<Slot> created = slotsFactory.Create(slotTypeName, slotName)) {
      slot = Store(std::string(slotName), std::move(created));
    }
  }
  if (slot == nullptr) {
    const std::string message =
        "Slot (" + std::string(slotTypeName) + ")" + std::string(slotName) + " cannot be deserialized";
    if (throwOnError) throw std::runtime_error(message);
    logger.LogError(message);
    return;
  }
  slotSerializer.Deserialize(slotData, *slot, throwOnError);
}

bool State::Serialize(const Slot& slot, std::string& destination, std::string* failure) {
  return slotSerializer.Serialize(slot, destination, std::nullopt, failure);
}

bool State::Renew(std::string_view key) {
  const auto found = index.find(std::string(key));
  if (found == index.end()) return false;
  Entry& entry = slots[found->second];
  const std::string typeName(entry.Value->TypeName());
  // A unique slot's key is its unified type name. It is requested with an empty name, since the
  // factory would otherwise search the named creators.
  const bool unique = NameUtility::UnifyTypeName(typeName) == entry.Key;
  std::unique_ptr<Slot> fresh = slotsFactory.Create(typeName, unique ? std::string_view() : std::string_view(entry.Key));
  // Only the contents move across, so the slot's address and its place in the index stay the same.
  return fresh != nullptr && entry.Value->TakeContentsOf(*fresh);
}

void State::RenewAll() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!Renew(slots[i].Key)) logger.LogError(Engine::Text::Format("Slot {0} cannot be renewed", slots[i].Key));
  }
}

void State::Reset(DataPriority priority) {
  for (auto& entry : slots) {
    if (auto* resettable = dynamic_cast<IResettable*>(entry.Value.get())) {
      resettable->Reset(priority);
      continue;
    }
    std::unique_ptr<Slot> fresh = slotsFactory.Create(entry.Value->TypeName(), {});
    if (fresh == nullptr) continue;
    fresh->SetDirty();
    // Unlike Renew, this destroys the old slot, so pointers to it obtained from Get or Find end
    // here. Key and position stay.
    entry.Value = std::move(fresh);
  }
}

void State::SetDirtyNonInitial(int bitIndex) {
  for (auto& entry : slots) {
    // Slots still in their initial state are passed over, so this call does not mark them for the
    // channel that owns the bit.
    if (!entry.Value->IsInitial()) entry.Value->SetDirty(bitIndex);
  }
}

}  // namespace Quillfern::Persistence
