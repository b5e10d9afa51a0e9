#pragma once
// How slots are named: a slot type's unified name is its type name with every "Slot" taken out
// (EconomySlot: Economy), a unique slot's key is that unified name, a named slot's key is its
// name, and the full name (the file's base name) joins the two with a separator when they
// differ (Economy_Home).

#include <string>
#include <string_view>
#include <typeindex>

namespace Quillfern::Persistence {

class NameUtility {
 public:
  // The type's own name without namespaces ("ProgressSlot" for Game::Data::ProgressSlot).
  static std::string_view TypeName(std::type_index type);
  template <class T>
  static std::string_view TypeName() {
    return TypeName(typeid(T));
  }

  static std::string UnifyTypeName(std::string_view typeName);
  template <class T>
  static std::string UnifyTypeName() {
    return UnifyTypeName(TypeName<T>());
  }

  // The unified type name when name is empty or white space, else name.
  static std::string UnifySlot(std::string_view typeName, std::string_view name);
  // slotName when it equals the unified type name, else unified type name + separator + slotName.
  static std::string GetFullName(std::string_view typeName, std::string_view slotName, std::string_view separator);
  // Splits at the first separator; without one both parts are the whole text and false is
  // returned.
  static bool SeparateFullName(std::string_view fullSlotName, std::string_view separator, std::string& typeName,
                               std::string& slotName);

  static bool IsEmptyOrWhiteSpace(std::string_view text);
};

}  // namespace Quillfern::Persistence
