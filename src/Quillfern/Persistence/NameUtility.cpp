/*
 * Turns slot types and names into the keys and file base names that slots are stored under, by
 * string work alone and without shared state. A type's demangled name is cut to its last
 * component, UnifyTypeName strips the slot word, and GetFullName builds on that result, as
 * UnifySlot does for blank names. SeparateFullName goes the other way, from a full name back to
 * its parts.
 */
#include "Quillfern/Persistence/NameUtility.h"

#include "Engine/Reflection/TypeName.h"

namespace Quillfern::Persistence {

namespace {

// The part after the last "::" outside template arguments.
std::string_view LastComponent(std::string_view qualified) {
  // A "::" inside brackets does not count, so A::Box<B::C> yields Box<B::C> rather than C>.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    const char c = qualified[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') start = i + 2;
  }
  return qualified.substr(start);
}

constexpr std::string_view SlotWord = "Slot";

}  // namespace

std::string_view NameUtility::TypeName(std::type_index type) {
  // The demangled text lives for the whole run, so a view of its tail does too.
  return LastComponent(Engine::DemangledName(type));
}

std::string NameUtility::UnifyTypeName(std::string_view typeName) {
  std::string unified;
  unified.reserve(typeName.size());
  std::size_t at = 0;
  while (at < typeName.size()) {
    // Text joined up by a removal is not scanned again: SlSlotot gives Slot.
    if (typeName.substr(at, SlotWord.size()) == SlotWord) {
      at += SlotWord.size();
    } else {
      unified += typeName[at++];
    }
  }
  return unified;
}

std::string NameUtility::UnifySlot(std::string_view typeName, std::string_view name) {
  if (IsEmptyOrWhiteSpace(name)) return UnifyTypeName(typeName);
  return std::string(name);
}

std::string NameUtility::GetFullName(std::string_view typeName, std::string_view slotName,
                                     std::string_view separator) {
  std::string unified = UnifyTypeName(typeName);
  if (slotName == unified) return unified;
  unified += separator;
  unified += slotName;
  return unified;
}

bool NameUtility::SeparateFullName(std::string_view fullSlotName, std::string_view separator, std::string& typeName,
                                   std::string& slotName) {
  // A search for an empty separator would match at 0 and leave the type name empty, so it counts
  // as absent.
  const std::size_t at = separator.empty() ? std::string_view::npos : fullSlotName.find(separator);
  if (at == std::string_view::npos) {
    typeName = fullSlotName;
    slotName = fullSlotName;
    return false;
  }
  typeName = fullSlotName.substr(0, at);
  slotName = fullSlotName.substr(at + separator.size());
  return true;
}

bool NameUtility::IsEmptyOrWhiteSpace(std::string_view text) {
  // Empty text skips the loop and counts as blank.
  for (const char c : text) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  }
  return true;
}

}  // namespace Quillfern::Persistence
