#pragma once
// The slot factory of a storage: creators by unified type name, one map for unique and one for
// named slot types. Every slot it makes has its reactive members wired to SetDirty().

#include <map>

#include "Quillfern/Persistence/ISlotsFactory.h"

namespace Engine {
class Logger;
}

namespace Quillfern::Persistence {

class SlotsFactory final : public ISlotsFactory {
 public:
  // Errors go to logger.
  SlotsFactory(int version, Engine::Logger& logger);

  int Version() const override { return version; }
  const std::vector<SlotType>& UniqueSlotTypes() const override { return uniqueSlotTypes; }
  const std::vector<SlotType>& NamedSlotTypes() const override { return namedSlotTypes; }

  void RegisterUnique(SlotType type, Creator creator) override;
  void RegisterNamed(SlotType type, NamedCreator creator) override;

  std::unique_ptr<Slot> Create(std::string_view slotTypeName, std::string_view name) override;

 private:
  int version;
  Engine::Logger& logger;
  std::map<std::string, Creator, std::less<>> uniqueSlotCreators;
  std::map<std::string, NamedCreator, std::less<>> namedSlotCreators;
  std::vector<SlotType> uniqueSlotTypes;
  std::vector<SlotType> namedSlotTypes;
};

}  // namespace Quillfern::Persistence
