/*
 * Decides which types offer each argument in two steps: the constructors claim types in one shared
 * map, and Register then keeps those still claimed.
 */
#include "Core/Modals/ArgumentRegistrationBuilder.h"

#include <vector>

#include "Engine/DI/ContainerBuilder.h"

namespace Core::Modals {

ArgumentRegistrationBuilder::ArgumentRegistrationBuilder(const ModalArgument& instance, std::size_t argumentIndex,
                                                         TypeMap& typeMap)
    : argument(instance), index(argumentIndex), map(typeMap) {
  for (const Engine::DI::Exposure& type : argument.Types()) {
    const auto [entry, added] = typeMap.try_emplace(type.Type, argumentIndex);
    // The emptied entry stays in the map, so a third claimant also fails to insert and the type
    // remains ambiguous.
    if (!added) entry->second.reset();
  }
}

void ArgumentRegistrationBuilder::Register(Engine::DI::ContainerBuilder& builder) const {
  std::vector<Engine::DI::Exposure> own;
  for (const Engine::DI::Exposure& type : argument.Types()) {
    const auto entry = map.find(type.Type);
    if (entry != map.end() && entry->second == index) own.push_back(type);
  }
  if (own.empty()) return;
  builder.RegisterErasedInstance(argument.Object(), argument.RuntimeType(), std::move(own));
}

}  // namespace Core::Modals
