#pragma once
// Text forms of values as the game shows and logs them: "True"/"False" for booleans, "null" for
// an absent value, numbers as the shared formatter writes them with no format (shortest
// round-trip digits, "1000000000000000", "1E+17", "NaN", "∞"; Engine/Text/NumberFormat.h), a
// type's own ToString() when it has one and its type name otherwise.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"

namespace Quillfern::Helpers::Reactive {

std::string FormatNumber(double value);
std::string FormatNumber(float value);

namespace Detail {
std::string ExtractTypeName(std::string_view prettyFunction);

template <class T>
std::string_view PrettyFunction() {
  return __PRETTY_FUNCTION__;
}
}  // namespace Detail

// The readable, fully qualified C++ name of T ("int", "std::string",
// "Quillfern::Helpers::Reactive::ReactiveList<int>").
template <class T>
const std::string& TypeName() {
  static const std::string name = Detail::ExtractTypeName(Detail::PrettyFunction<T>());
  return name;
}

template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_floating_point_v<T>) {
    return FormatNumber(value);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (IsOptional<T>::value) {
    return value.has_value() ? ToText(*value) : std::string("null");
  } else if constexpr (PointerLike<T>) {
    if (value == nullptr) return "null";
    return ToText(*value);
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return value.ToString();
  } else if constexpr (requires {
                         { value.GetName() } -> std::convertible_to<std::string_view>;
                         { value.TypeName() } -> std::convertible_to<std::string_view>;
                       }) {
    // Engine objects: "name (Type)".
    return std::string(value.GetName()) + " (" + std::string(value.TypeName()) + ")";
  } else {
    return TypeName<T>();
  }
}

}  // namespace Quillfern::Helpers::Reactive
