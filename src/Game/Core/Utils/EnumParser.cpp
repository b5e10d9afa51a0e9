/*
 * Compares a cell with an enum member's name for the templates in the header, folding only A to Z.
 */
#include "Game/Core/Utils/EnumParser.h"

namespace Game::Core::Utils {

namespace EnumParserText {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace EnumParserText

bool EnumParser::Matches(std::string_view name, std::string_view value) {
  using EnumParserText::EqualsIgnoringCase;
  if (EqualsIgnoringCase(name, value)) return true;
  // The size test comes first, so front() never sees an empty name: "_2" against "2" passes as 2
  // == 1 + 1.
  return name.size() == value.size() + 1 && name.front() == '_' && EqualsIgnoringCase(name.substr(1), value);
}

}  // namespace Game::Core::Utils
