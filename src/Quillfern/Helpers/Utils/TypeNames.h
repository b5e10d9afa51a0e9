#pragma once
// Type names as the helpers' messages and asset paths spell them: the short name
// ("Storage") in messages and object names, the full name ("Quillfern::Persistence::Storage")
// behind asset paths.

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "Engine/Reflection/TypeName.h"

namespace Quillfern::Helpers::Utils {

// The name without its namespaces and enclosing classes; template arguments keep theirs
// ("Pool<Game::Unit>"). Lives for the whole run, like Engine::DemangledName.
std::string_view ShortTypeName(std::type_index type);

template <class T>
std::string_view ShortTypeName() {
  return ShortTypeName(std::type_index(typeid(T)));
}

// The full name with every "::" made a "/", the content path of a type's template or asset:
// Quillfern::Persistence::Storage -> "Quillfern/Persistence/Storage". Names that are not plain
// identifiers (template types, types in anonymous namespaces) give paths that no content file
// can have, so such types simply have no template or asset.
std::string TypeAssetPath(std::type_index type);

template <class T>
std::string TypeAssetPath() {
  return TypeAssetPath(std::type_index(typeid(T)));
}

}  // namespace Quillfern::Helpers::Utils
