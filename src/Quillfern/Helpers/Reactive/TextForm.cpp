#include "Quillfern/Helpers/Reactive/TextForm.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Quillfern::Helpers::Reactive {

namespace {

// Shortest round-trip digits, written the way the game's number texts look: plain decimals
// unless the decimal exponent reaches `fixedLimit` or is -5 or less, then "d.dddE+XX".
template <class F>
std::string FormatShortest(F value, int fixedLimit) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  char buffer[64];
  const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

  if (exponent >= fixedLimit || exponent <= -5) {
    std::string mantissa(text.substr(0, e));
    std::string out = mantissa + "E";
    out += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
  }
  const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string FormatNumber(double value) { return FormatShortest(value, 15); }

std::string FormatNumber(float value) { return FormatShortest(value, 7); }

namespace Detail {

std::string ExtractTypeName(std::string_view prettyFunction) {
  // g++: "... [with T = int; std::string_view = ...]", clang: "... [T = int]".
  const std::size_t start = prettyFunction.find("T = ");
  if (start == std::string_view::npos) return std::string(prettyFunction);
  std::string_view rest = prettyFunction.substr(start + 4);
  const std::size_t end = rest.find("; ");
  rest = end != std::string_view::npos ? rest.substr(0, end) : rest.substr(0, rest.rfind(']'));
  std::string name(rest);
  ReplaceAll(name, "std::__cxx11::basic_string<char>", "std::string");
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
