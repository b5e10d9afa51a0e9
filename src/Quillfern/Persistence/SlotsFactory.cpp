/*
 * Makes slots from registered creators. Registration files each creator under its unified type
 * name and also appends the type to a list, which keeps registration order where the map sorts by
 * key. Create unifies the requested type name in the same way, so both sides meet on one key, and
 * the name argument decides which of the two maps is searched.
 */
#include "Quillfern/Persistence/SlotsFactory.h"

#include <stdexcept>

#include "Engine/Log/Logger.h"
#include "Engine/Text/Format.h"

namespace Quillfern::Persistence {

namespace {

std::invalid_argument DuplicateKey(const std::string& key) {
  return std::invalid_argument("An item with the same key has already been added. Key: " + key);
}

}  // namespace

SlotsFactory::SlotsFactory(int factoryVersion, Engine::Logger& log) : version(factoryVersion), logger(log) {}

void SlotsFactory::RegisterUnique(SlotType type, Creator creator) {
  std::string key = NameUtility::UnifyTypeName(type.Name);
  // Checked before anything is moved or stored, so a duplicate leaves the map and the type list as
  // they were.
  if (uniqueSlotCreators.contains(key)) throw DuplicateKey(key);
  uniqueSlotCreators.emplace(std::move(key), std::move(creator));
  uniqueSlotTypes.push_back(std::move(type));
}

void SlotsFactory::RegisterNamed(SlotType type, NamedCreator creator) {
  std::string key = NameUtility::UnifyTypeName(type.Name);
  if (namedSlotCreators.contains(key)) throw DuplicateKey(key);
  namedSlotCreators.emplace(std::move(key), std::move(creator));
  namedSlotTypes.push_back(std::move(type));
}

std::unique_ptr<Slot> SlotsFactory::Create(std::string_view slotTypeName, std::string_view name) {
  const std::string unified = NameUtility::UnifyTypeName(slotTypeName);
  // A blank name asks for a unique slot. The maps are separate, so a type registered only as named
  // is not found this way.
  const bool unique = NameUtility::IsEmptyOrWhiteSpace(name);
  std::unique_ptr<Slot> slot;
  if (unique) {
    if (const auto found = uniqueSlotCreators.find(unified); found != uniqueSlotCreators.end()) {
      slot = found->second();
      // A unique slot is named after its unified type; a named one below keeps the caller's name
      // unchanged.
      if (slot != nullptr) slot->Name = unified;
    }
  } else if (const auto found = namedSlotCreators.find(unified); found != namedSlotCreators.end()) {
    const std::string slotName(name);
    slot = found->second(slotName);
    if (slot != nullptr) slot->Name = slotName;
  }
  // Reached both for an unregistered type and for a creator that returned null; the log line is
  // the same.
  if (slot == nullptr) {
    logger.LogError(Engine::Text::Format("{0} is not registered as {1} {2} in {3}", unified,
                                         unique ? "unique" : "named", "Slot", "SlotsFactory"));
    return nullptr;
  }
  slot->ListenReactiveMembers(true);
  return slot;
}

}  // namespace Quillfern::Persistence
