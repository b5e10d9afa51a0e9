#pragma once
// Text helpers that read a table or a key the same way on every device: white space and letter
// case follow Unicode, never the user's locale. Text is UTF-8; a byte that is not part of valid
// UTF-8 is kept as it is and counts as neither white space nor a letter.

#include <string>
#include <string_view>

namespace Quillfern::Helpers::Extensions {

struct ExtensionsString {
  // Unicode White_Space (tab, line breaks, space, no-break space, the em space ...).
  static bool IsWhiteSpace(char32_t codepoint);
  // Empty or nothing but white space.
  static bool IsBlank(std::string_view text);
  // Without the white space at both ends.
  static std::string_view Trim(std::string_view text);
  // Each letter mapped on its own (simple case mapping, as an invariant culture does): "ẞ"
  // lower-cases to "ß", "ß" upper-cases to itself.
  static std::string ToLowerInvariant(std::string_view text);
  static std::string ToUpperInvariant(std::string_view text);
  // The first character upper-cased under the same mapping, the rest as it is ("ёж" -> "Ёж").
  static std::string ToUpperFirstInvariant(std::string_view text);
  // Case-blind equality under the same mapping.
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace Quillfern::Helpers::Extensions
