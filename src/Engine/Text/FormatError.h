#pragma once
// The error of a bad composite format or number format. Formats come from data (tables,
// localised texts), so callers that show outside formats catch this; the localised text
// binding tells a missing argument (IndexOutOfRange) from any other mistake.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::Text {

enum class FormatErrorKind {
  Syntax,           // unbalanced braces, a malformed format item
  IndexOutOfRange,  // a format item names an argument that was not given
  ValueFormat,      // a format the value's type does not know ("D2" on a double, "X" on a time)
};

std::string_view ToString(FormatErrorKind kind);

class FormatError : public std::runtime_error {
 public:
  static constexpr std::size_t NoPosition = static_cast<std::size_t>(-1);

  FormatError(FormatErrorKind kind, const std::string& message, std::size_t position = NoPosition);

  FormatErrorKind Kind() const noexcept { return kind; }
  // Byte offset in the composite format string, or NoPosition when formatting a lone value.
  std::size_t Position() const noexcept { return position; }

 private:
  FormatErrorKind kind;
  std::size_t position;
};

}  // namespace Engine::Text
