/*
 * Gives numbers and type names their text for the templates in the header. Both number overloads
 * append to an empty string through the shared formatter, while type names are cut out of the
 * compiler's function signature and rewritten to one spelling.
 */
#include "Quillfern/Helpers/Reactive/TextForm.h"

#include "Engine/Text/NumberFormat.h"

namespace Quillfern::Helpers::Reactive {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Resumes after the inserted text, so a replacement that contains the pattern is not matched
  // again; from must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string FormatNumber(double value) {
  std::string out;
  Engine::Text::AppendNumber(out, value);
  return out;
}

std::string FormatNumber(float value) {
  std::string out;
  Engine::Text::AppendNumber(out, value);
  return out;
}

namespace Detail {

std::string ExtractTypeName(std::string_view prettyFunction) {
  // g++: "... [with T = int; std::string_view = ...]", clang: "... [T = int]".
  const std::size_t start = prettyFunction.find("T = ");
  // Without the marker the whole signature serves as the name.
  if (start == std::string_view::npos) return std::string(prettyFunction);
  std::string_view rest = prettyFunction.substr(start + 4);
  const std::size_t end = rest.find("; ");
  // The last bracket is used so that an array type such as "int [3]" keeps its own.
  rest = end != std::string_view::npos ? rest.substr(0, end) : rest.substr(0, rest.rfind(']'));
  std::string name(rest);
  ReplaceAll(name, "std::__cxx11::basic_string<char>", "std::string");
  // Must run before " >" is shortened below, since this pattern contains that spacing.
  ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
  ReplaceAll(name, "std::basic_string<char>", "std::string");
  ReplaceAll(name, "std::__cxx11::", "std::");
  // The same spelling whichever compiler built the game.
  ReplaceAll(name, " >", ">");
  ReplaceAll(name, "long unsigned int", "unsigned long");
  ReplaceAll(name, "long long int", "long long");
  ReplaceAll(name, "long int", "long");
  ReplaceAll(name, "short int", "short");
  return name;
}

}  // namespace Detail

}  // namespace Quillfern::Helpers::Reactive
