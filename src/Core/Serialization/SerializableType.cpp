/*
 * Converts between a type's stored text and its registry entry, and reads and writes that text as
 * JSON. FromDescriptor does the parsing and lookup that the other conversions rely on. Reading
 * from JSON stores the text first and then normalises it, so text that does not resolve survives a
 * load and save.
 */
#include "Core/Serialization/SerializableType.h"

#include <algorithm>
#include <cctype>

#include "Core/Logger/Log.h"

namespace Core::Serialization {

namespace SerializableTypeText {

// Empty text counts as blank too. The cast to unsigned char is needed because isspace is undefined
// for negative char values.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

}  // namespace SerializableTypeText

using SerializableTypeText::IsBlank;
using SerializableTypeText::Trim;

std::string SerializableType::ToDescriptor(const TypeInfo* type) { return type != nullptr ? type->Descriptor() : ""; }

// Blank text is no type and gives null without an error. Text without a comma is a bare full name,
// looked up in every assembly. A well-formed name that is found nowhere also gives null, with
// nothing logged here.
const TypeInfo* SerializableType::FromDescriptor(std::string_view typeDescriptor, const TypeRegistry& registry) {
  if (IsBlank(typeDescriptor)) return nullptr;
  const std::size_t comma = typeDescriptor.find(',');
  const std::string_view fullName = Trim(typeDescriptor.substr(0, comma));
  if (comma == std::string_view::npos) return registry.FindInAnyAssembly(fullName);
  // Only the assembly's simple name counts: what a longer assembly name adds after its own
  // first comma (a version, say) is ignored.
  std::string_view assembly = typeDescriptor.substr(comma + 1);
  // For "Core.A, Core.Modals, Version=1" the assembly becomes "Core.Modals".
  assembly = Trim(assembly.substr(0, assembly.find(',')));
  // When both parts are empty, as in ",", the logged reason is the missing type name.
  if (fullName.empty() || assembly.empty()) {
    const std::string text(typeDescriptor);
    Logger::Log::TraceError(Logger::LogTag::Common, "Cannot resolve type '" + text + "'");
    Logger::Log::TraceError(Logger::LogTag::Common, std::string(fullName.empty() ? "no type name" : "no assembly name") +
                                                        " in '" + text + "'");
    return nullptr;
  }
  // The exact assembly goes first, so the same full name in an earlier assembly cannot take its
  // place.
  if (const TypeInfo* exact = registry.Find(fullName, assembly)) return exact;
  return registry.FindInAnyAssembly(fullName);
}

SerializableType::operator bool() const { return !IsBlank(type); }

// If CanvasModal is registered in Core.Modals, "Core.Modals.UI.CanvasModal, Old" becomes
// "Core.Modals.UI.CanvasModal, Core.Modals".
void SerializableType::Normalize(const TypeRegistry& registry) {
  if (const TypeInfo* resolved = FromDescriptor(type, registry)) type = resolved->Descriptor();
}

std::string SerializableType::ToString() const { return IsBlank(type) ? "null" : type; }

}  // namespace Core::Serialization

namespace Engine {

// An object without the field, or a null, clears the value to no type. Anything else that is not
// text is reported and leaves the value as it was.
void JsonCodec<Core::Serialization::SerializableType>::Read(const Json& json,
                                                            Core::Serialization::SerializableType& value,
                                                            JsonReadContext& context) {
  const Json* text = &json;
  if (json.is_object()) {
    const auto found = json.find(Core::Serialization::SerializableType::NameOfDescriptor);
    if (found == json.end()) {
      value = {};
      return;
    }
    text = &*found;
  }
  if (text->is_null()) {
    value = {};
    return;
  }
  if (!text->is_string()) {
    context.Report("expected a type descriptor (text)");
    return;
  }
  value = Core::Serialization::SerializableType(text->get<std::string>());
  value.Normalize();
}

// Writes the object form even if the value was read from bare text; no type is written as an empty
// string.
Json JsonCodec<Core::Serialization::SerializableType>::Write(const Core::Serialization::SerializableType& value,
                                                             JsonWriteContext&) {
  Json object = Json::object();
  object[std::string(Core::Serialization::SerializableType::NameOfDescriptor)] = value.Descriptor();
  return object;
}

}  // namespace Engine
