#pragma once
// JSON reading and writing of the values the reactive types hold, for any nlohmann JSON type
// (nlohmann::json, nlohmann::ordered_json). Covers what nlohmann does not: absent values
// (std::optional, pointers), floats written by their shortest text (1.1f as 1.1, not
// 1.100000023841858), and NaN and infinities, which nlohmann would write as null: they are the
// texts "NaN", "Infinity" and "-Infinity" (Engine/Serialization/NonFinite.h) and read back.

#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Engine/Serialization/NonFinite.h"
#include "Quillfern/Helpers/Reactive/ReactiveTraits.h"

namespace Quillfern::Helpers::Reactive {

template <class J>
concept JsonValue = nlohmann::detail::is_basic_json<J>::value;

// The double whose shortest text is the float's shortest text, so the float survives a round
// trip through JSON and reads well in the file.
inline double JsonFloat(float value) {
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = value;
  std::from_chars(buffer, written.ptr, widened);
  return widened;
}

template <class J, class V>
constexpr bool CanWriteJson() {
  if constexpr (std::is_same_v<V, float>) {
    return true;
  } else if constexpr (IsOptional<V>::value) {
    return CanWriteJson<J, typename V::value_type>();
  } else if constexpr (requires(J& j, const V& v) { j = v; }) {
    return true;
  } else if constexpr (PointerLike<V>) {
    return CanWriteJson<J, std::remove_cv_t<typename PointerTraits<V>::Element>>();
  } else {
    return false;
  }
}

template <class J, class V>
constexpr bool CanReadJson() {
  if constexpr (IsOptional<V>::value) {
    return CanReadJson<J, typename V::value_type>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    return true;
  } else if constexpr (requires(const J& j) { j.template get<V>(); }) {
    return true;
  } else if constexpr (OwningPointer<V>) {
    using Element = typename PointerTraits<V>::Element;
    return requires(const J& j, Element& e) { j.get_to(e); } && std::is_default_constructible_v<Element>;
  } else {
    return false;
  }
}

template <JsonValue J, class V>
J WriteJsonValue(const V& value) {
  if constexpr (std::is_floating_point_v<V>) {
    if (!std::isfinite(value)) [[unlikely]] return J(std::string(Engine::NonFiniteText(value)));
  }
  if constexpr (std::is_same_v<V, float>) {
    return J(JsonFloat(value));
  } else if constexpr (IsOptional<V>::value) {
    if (!value.has_value()) return J(nullptr);
    return WriteJsonValue<J>(*value);
  } else if constexpr (requires(J& j, const V& v) { j = v; }) {
    return J(value);
  } else if constexpr (PointerLike<V>) {
    if (value == nullptr) return J(nullptr);
    return WriteJsonValue<J>(*value);
  } else {
    static_assert(DependentFalse<V>, "this type has no JSON form");
    return J();
  }
}

// Reads a V. A JSON null gives an absent optional or pointer, and "" for a string (a save may
// hold a null text); for other types nlohmann's type_error applies. A number also reads from the
// text of a NaN or an infinity; any other text is std::invalid_argument.
template <class V, JsonValue J>
V ReadJsonValue(const J& json) {
  if constexpr (std::is_floating_point_v<V>) {
    if (json.is_string()) {
      double number = 0;
      if (!Engine::ReadNonFiniteText(json.template get_ref<const typename J::string_t&>(), number)) {
        throw std::invalid_argument("cannot read " + json.dump() + " as a number");
      }
      return static_cast<V>(number);
    }
    return json.template get<V>();
  } else if constexpr (IsOptional<V>::value) {
    if (json.is_null()) return std::nullopt;
    return ReadJsonValue<typename V::value_type>(json);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (json.is_null()) return {};
    return json.template get<std::string>();
  } else if constexpr (requires(const J& j) { j.template get<V>(); }) {
    return json.template get<V>();
  } else if constexpr (OwningPointer<V>) {
    if (json.is_null()) return nullptr;
    using Element = typename PointerTraits<V>::Element;
    V created;
    if constexpr (std::is_same_v<V, std::shared_ptr<Element>>) {
      created = std::make_shared<Element>();
    } else {
      created.reset(new Element());
    }
    json.get_to(*created);
    return created;
  } else {
    static_assert(DependentFalse<V>, "this type cannot be read from JSON");
    return V{};
  }
}

}  // namespace Quillfern::Helpers::Reactive
