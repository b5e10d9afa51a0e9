#pragma once
// What a SerializableType field accepts, for the tools that offer a choice of types: a base the
// type must derive from, a pattern its full name must match, and whether abstract types may be
// chosen. Kept beside the field it constrains:
//
//   static inline const TypeConstraintAttribute ModalConstraint{std::type_index(typeid(Engine::Component)),
//                                                               "Modal$", false};
//
// The pattern is a regular expression searched in the full name, case ignored, blanks in the
// pattern ignored (write "\ " for a blank that counts).

#include <cstddef>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "Core/Serialization/TypeRegistry.h"

namespace Core::Serialization {

class TypeConstraintAttribute {
 public:
  TypeConstraintAttribute() = default;
  TypeConstraintAttribute(std::optional<std::type_index> baseType, std::string pattern, bool allowAbstract)
      : BaseType(baseType), Pattern(std::move(pattern)), AllowAbstract(allowAbstract) {}

  std::optional<std::type_index> BaseType;
  std::string Pattern;
  bool AllowAbstract = false;

  bool Match(const TypeInfo* typeToCheck) const;

  // AllowAbstract is not compared, nor hashed.
  bool Equals(const TypeConstraintAttribute& other) const { return BaseType == other.BaseType && Pattern == other.Pattern; }
  friend bool operator==(const TypeConstraintAttribute& a, const TypeConstraintAttribute& b) { return a.Equals(b); }
  std::size_t GetHashCode() const;
  // "TypeConstraint=[BaseType=Engine.Component Pattern=Modal$ Concrete]"
  std::string ToString() const;
};

}  // namespace Core::Serialization
