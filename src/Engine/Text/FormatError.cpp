/*
 * Backs FormatError, which hands its message to std::runtime_error and keeps the kind and position
 * beside it, and names each kind, with "Unknown" for values outside the enumeration.
 */
#include "Engine/Text/FormatError.h"

namespace Engine::Text {

std::string_view ToString(FormatErrorKind kind) {
  switch (kind) {
    case FormatErrorKind::Syntax:
      return "Syntax";
    case FormatErrorKind::IndexOutOfRange:
      return "IndexOutOfRange";
    case FormatErrorKind::ValueFormat:
      return "ValueFormat";
  }
  return "Unknown";
}

FormatError::FormatError(FormatErrorKind errorKind, const std::string& message, std::size_t errorPosition)
    : std::runtime_error(message), kind(errorKind), position(errorPosition) {}

}  // namespace Engine::Text
