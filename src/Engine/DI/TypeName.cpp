/*
 * Demangles a type's name with abi::__cxa_demangle, falling back to the raw name on failure.
 */
#include "Engine/DI/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::DI {

std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangler allocates with malloc, so std::free must release the buffer.
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled != nullptr ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Engine::DI
