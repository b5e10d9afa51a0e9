/*
 * Turns a type index into readable text once, then serves it from a mutex-guarded cache shared by
 * the whole process.
 */
#include "Engine/Reflection/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

std::string_view DemangledName(std::type_index type) {
  static std::mutex mutex;
  static std::map<std::type_index, std::string> names;
  const std::lock_guard lock(mutex);
  auto found = names.find(type);
  if (found == names.end()) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // A failed demangle stores the raw name. Map nodes never move, so returned views survive later
    // inserts.
    found = names.emplace(type, status == 0 && demangled ? demangled.get() : type.name()).first;
  }
  return found->second;
}

}  // namespace Engine
