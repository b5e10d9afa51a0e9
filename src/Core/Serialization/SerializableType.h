#pragma once
// A type chosen in authored data and kept as text: the type's descriptor, its full name, a
// comma and a blank, and its assembly ("Core.Modals.UI.CanvasModal, Core.Modals"). An empty
// descriptor means no type.
//
// Resolving a descriptor (FromDescriptor): the whole descriptor names a type of that assembly;
// failing that, the part before the first comma is looked up in every assembly in turn and the
// first hit wins, so data still resolves after a type moved to another module. A descriptor
// with nothing before its comma, or nothing after it, is a mistake: "Cannot resolve type
// '{0}'" is logged with the reason, and it resolves to nothing.
//
// Reading one from data (scene, template or asset files: {"type": "..."} or the bare text)
// normalises it: a descriptor that resolves is rewritten in its resolved form, one that does
// not is kept as written so nothing authored is lost.

#include <string>
#include <string_view>

#include "Core/Serialization/TypeRegistry.h"
#include "Engine/Serialization/FieldJson.h"

namespace Core::Serialization {

class SerializableType {
 public:
  // The descriptor's field name, for tools that edit it.
  static constexpr std::string_view NameOfDescriptor = "type";

  SerializableType() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a type converts to its stored form.
  SerializableType(const TypeInfo* typeInfo) : type(ToDescriptor(typeInfo)) {}
  explicit SerializableType(std::string descriptor) : type(std::move(descriptor)) {}

  static std::string ToDescriptor(const TypeInfo* type);
  static const TypeInfo* FromDescriptor(std::string_view typeDescriptor,
                                        const TypeRegistry& registry = TypeRegistry::Loaded());

  const std::string& Descriptor() const { return type; }
  // The resolved type; null for no type or one that does not resolve.
  const TypeInfo* Type(const TypeRegistry& registry = TypeRegistry::Loaded()) const {
    return FromDescriptor(type, registry);
  }
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator const TypeInfo*() const { return Type(); }
  // True when the descriptor is not blank (whether or not it resolves).
  explicit operator bool() const;

  // Rewrites a descriptor that resolves in its resolved form.
  void Normalize(const TypeRegistry& registry = TypeRegistry::Loaded());
  // The descriptor, or "null" when it is blank.
  std::string ToString() const;

  friend bool operator==(const SerializableType&, const SerializableType&) = default;

 private:
  std::string type;
};

}  // namespace Core::Serialization

template <>
struct Engine::JsonCodec<Core::Serialization::SerializableType> {
  static void Read(const Json& json, Core::Serialization::SerializableType& value, JsonReadContext& context);
  static Json Write(const Core::Serialization::SerializableType& value, JsonWriteContext& context);
};
