#pragma once
// The text form of a value, the same everywhere a text is built: "True"/"False", numbers as
// NumberFormat.h describes, strings as they are.
//
// Other types take part by declaring, in their own namespace (found by argument-dependent
// lookup), either or both of
//     std::string ToText(const T& value);
//     std::string ToText(const T& value, std::string_view format);   // "{0:format}"
// The result may be anything convertible to std::string_view. Without the second overload a
// format in a format item is ignored, as the runtime does for values that know no formats.
//
// The overloads here take their exact types only, so a pointer never turns into "True" and an
// enum never turns into a number by accident.

#include <concepts>
#include <string>
#include <string_view>

#include "Engine/Text/NumberFormat.h"

namespace Engine::Text {

template <std::same_as<bool> B>
std::string ToText(B value) {
  return value ? "True" : "False";
}

template <std::same_as<char> C>
std::string ToText(C value) {
  return std::string(1, value);
}

template <FormattableInteger T>
std::string ToText(T value, std::string_view format = {}) {
  std::string out;
  AppendNumber(out, value, format);
  return out;
}

template <std::same_as<double> D>
std::string ToText(D value, std::string_view format = {}) {
  std::string out;
  AppendNumber(out, static_cast<double>(value), format);
  return out;
}

template <std::same_as<float> F>
std::string ToText(F value, std::string_view format = {}) {
  std::string out;
  AppendNumber(out, static_cast<float>(value), format);
  return out;
}

inline std::string ToText(std::string_view value) { return std::string(value); }
inline std::string ToText(const char* value) { return value != nullptr ? std::string(value) : std::string(); }

namespace Detail {

template <class T>
concept HasToText = requires(const T& value) {
  { ToText(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasFormattedToText = requires(const T& value, std::string_view format) {
  { ToText(value, format) } -> std::convertible_to<std::string_view>;
};

}  // namespace Detail

// Text of any value with a text form, with the format when its type knows formats.
template <class T>
  requires Detail::HasToText<T> || Detail::HasFormattedToText<T>
void AppendText(std::string& out, const T& value, std::string_view format = {}) {
  if constexpr (Detail::HasFormattedToText<T>) {
    out.append(std::string_view(ToText(value, format)));
  } else {
    out.append(std::string_view(ToText(value)));
  }
}

}  // namespace Engine::Text
