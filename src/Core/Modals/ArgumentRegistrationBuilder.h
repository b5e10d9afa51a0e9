#pragma once
// Registers a modal's arguments in the modal's scope, each as the types it alone has.
//
// All arguments of one Show share a type map. Constructing the builder of an argument walks its
// interfaces and bases, then its runtime type: a type not yet in the map is mapped to this
// argument, a type already there (from any argument, this one included) is marked ambiguous
// for good. Register, called once every argument's builder exists, registers the argument as
// exactly the types still mapped to it, and registers nothing when none is: two arguments of
// one class can then be injected by neither, by that class or by the interfaces they share,
// while each stays injectable by what only it has. Resolving gives the argument itself.

#include <cstddef>
#include <map>
#include <optional>
#include <typeindex>

#include "Core/Modals/ModalArgument.h"

namespace Engine::DI {
class ContainerBuilder;
}

namespace Core::Modals {

class ArgumentRegistrationBuilder {
 public:
  // The argument each type stands for, by its index in the Show call; empty when ambiguous.
  using TypeMap = std::map<std::type_index, std::optional<std::size_t>>;

  ArgumentRegistrationBuilder(const ModalArgument& instance, std::size_t index, TypeMap& typeMap);

  void Register(Engine::DI::ContainerBuilder& builder) const;

 private:
  const ModalArgument& argument;
  std::size_t index;
  const TypeMap& map;
};

}  // namespace Core::Modals
