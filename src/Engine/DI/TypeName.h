#pragma once
// Readable type names for the container's messages ("Game::Battle::BattleController", not the
// compiler's mangled form).

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine::DI {

std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace Engine::DI
