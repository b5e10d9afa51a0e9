#pragma once
// Readable C++ type names for messages ("Game::Merge::MergeCell" rather than a mangled name).

#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// The demangled name; the text lives for the whole run.
std::string_view DemangledName(std::type_index type);

template <class T>
std::string_view TypeNameOf() {
  return DemangledName(typeid(T));
}

}  // namespace Engine
