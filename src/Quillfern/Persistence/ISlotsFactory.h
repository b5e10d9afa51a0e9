#pragma once
// ISlotsFactory: knows every slot type and makes slots by type name. A unique slot type has one
// slot per state, keyed by its unified name; a named slot type has any number, keyed by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Quillfern/Persistence/NameUtility.h"
#include "Quillfern/Persistence/Slot.h"

namespace Quillfern::Persistence {

struct SlotType {
  std::string Name;  // the type's own name ("EconomySlot")
  std::type_index Type;
};

class ISlotsFactory {
 public:
  using Creator = std::function<std::unique_ptr<Slot>()>;
  using NamedCreator = std::function<std::unique_ptr<Slot>(const std::string& name)>;

  virtual ~ISlotsFactory() = default;

  virtual int Version() const = 0;
  // In registration order.
  virtual const std::vector<SlotType>& UniqueSlotTypes() const = 0;
  virtual const std::vector<SlotType>& NamedSlotTypes() const = 0;

  // A unified name registered twice in the same map is std::invalid_argument.
  virtual void RegisterUnique(SlotType type, Creator creator) = 0;
  virtual void RegisterNamed(SlotType type, NamedCreator creator) = 0;

  template <class T, class F>
    requires std::is_invocable_v<F&>
  void Register(F creator) {
    RegisterUnique(SlotType{std::string(NameUtility::TypeName<T>()), typeid(T)},
                   [creator = std::move(creator)]() mutable -> std::unique_ptr<Slot> { return creator(); });
  }
  template <class T, class F>
    requires std::is_invocable_v<F&, const std::string&>
  void Register(F creator) {
    RegisterNamed(SlotType{std::string(NameUtility::TypeName<T>()), typeid(T)},
                  [creator = std::move(creator)](const std::string& name) mutable -> std::unique_ptr<Slot> {
                    return creator(name);
                  });
  }

  // A unique slot when name is empty or white space, else a named one; null (logged) when the
  // type is not registered so.
  virtual std::unique_ptr<Slot> Create(std::string_view slotTypeName, std::string_view name) = 0;
};

class SlotsFactoryExtensions {
 public:
  static std::unique_ptr<Slot> Create(ISlotsFactory& factory, const SlotType& slotType, std::string_view name) {
    return factory.Create(slotType.Name, name);
  }
  // Null also when the slot made is not a T.
  template <class T>
  static std::unique_ptr<T> Create(ISlotsFactory& factory, std::string_view name = {}) {
    std::unique_ptr<Slot> slot = factory.Create(NameUtility::TypeName<T>(), name);
    if (dynamic_cast<T*>(slot.get()) == nullptr) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(slot.release()));
  }
};

}  // namespace Quillfern::Persistence
