#pragma once
// JSON reading and writing of field tables (Engine/Reflection/Fields.h), shared by scene and
// template files, save files and anything else that stores a Fields() type.
//
// Leaf types: bool, integers, float, double, std::string, enums (an integer, or a name when
// the enum has EnumEntries), glm vectors, glm::quat ([x, y, z, w], or Euler degrees [x, y, z]
// when read), Color ([r, g, b, a] or "#RRGGBB[AA]"), Ease (its name, "OutSine" or "out-sine"),
// std::vector of any supported type, nested Fields() types (JSON objects) and Ref<T> (see below).
//
// Reading fills an existing value: keys that are absent keep what the value had, a bad or
// unknown key is reported with its JSON location and skipped, nothing throws.
//
// Adding a leaf type: specialise JsonCodec next to the type,
//
//   template <class T> struct Engine::JsonCodec<ReactiveValue<T>> {
//     static void Read(const Json& json, ReactiveValue<T>& value, JsonReadContext& context);
//     static Json Write(const ReactiveValue<T>& value, JsonWriteContext& context);
//   };
//
// Enum names: declare next to the enum, in its namespace,
//
//   constexpr auto EnumEntries(LogTag) {
//     return std::array{Engine::EnumEntry{"Common", LogTag::Common}, Engine::EnumEntry{"DI", LogTag::DI}};
//   }
//
// NaN and infinities: JSON text has no numbers for them. The write context says what a writer
// puts instead (NonFiniteForm: 0 for authored data, the texts "NaN"/"Infinity"/"-Infinity" for
// JSON save files, the number itself for BSON); a read context with AcceptNonFinite reads the
// texts and non-finite numbers back, and without it refuses them as out of range.
//
// References (Ref<T>) are written through JsonWriteContext::OnReference and read through
// JsonReadContext::OnReference, which decide what a reference looks like in a file (scene
// files use paths like "Canvas/Panel:ButtonView"); without them a reference is written as
// null and reported when read. References to configuration assets (Engine/Assets/AssetRef.h)
// are read through JsonReadContext::Assets.

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Euler.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Reflection/Fields.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Serialization/NonFinite.h"
#include "Engine/Tween/Ease.h"

namespace Engine {

class AssetRegistry;

// Keys keep the order they were written or read in, so files list fields in table order.
using Json = nlohmann::ordered_json;

// A reference being read: what it wants, and how to store the object a path named.
struct RefTarget {
  const std::type_info* Type;  // T of the Ref<T>
  // Stores named (a game object or a component), or the wanted component of a named game
  // object; false when named offers nothing of the wanted type.
  std::function<bool(Object& named)> Assign;
};

struct JsonProblem {
  std::string Location;  // "components[1].speed"; empty for the value read itself
  std::string Message;
};

class JsonReadContext {
 public:
  JsonReadContext() = default;
  explicit JsonReadContext(std::string baseLocation) : location(std::move(baseLocation)) {}

  // Receives every non-null reference with its location; see the header comment.
  std::function<void(const Json& value, const std::string& location, RefTarget target)> OnReference;
  // Whether NaN and infinities (as numbers or as their texts) are values rather than mistakes.
  bool AcceptNonFinite = false;
  // Where asset paths are looked up; without it an asset reference is reported when read.
  AssetRegistry* Assets = nullptr;

  void Report(std::string message) { problems.push_back({location, std::move(message)}); }
  const std::vector<JsonProblem>& Problems() const { return problems; }
  const std::string& Location() const { return location; }

  // Extends the location while it lives.
  class [[nodiscard]] PathScope {
   public:
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
    ~PathScope() { context.location.resize(size); }

   private:
    friend class JsonReadContext;
    PathScope(JsonReadContext& owner, std::size_t oldSize) : context(owner), size(oldSize) {}
    JsonReadContext& context;
    std::size_t size;
  };
  PathScope Member(std::string_view name) {
    const std::size_t old = location.size();
    if (!location.empty()) location += '.';
    location += name;
    return PathScope(*this, old);
  }
  PathScope Index(std::size_t index) {
    const std::size_t old = location.size();
    location += '[';
    location += std::to_string(index);
    location += ']';
    return PathScope(*this, old);
  }

 private:
  std::string location;
  std::vector<JsonProblem> problems;
};

class JsonWriteContext {
 public:
  // Turns a live referenced object into its JSON form; without it references are null.
  std::function<Json(const Object& target)> OnReference;
  NonFiniteForm NonFinite = NonFiniteForm::Zero;
};

// Specialised per supported type; see the header comment.
template <class T>
struct JsonCodec;

template <class T>
concept JsonSupported = requires(const Json& json, T& value, const T& constValue, JsonReadContext& reader,
                                 JsonWriteContext& writer) {
  JsonCodec<T>::Read(json, value, reader);
  { JsonCodec<T>::Write(constValue, writer) } -> std::convertible_to<Json>;
};

template <class T>
void ReadJson(const Json& json, T& value, JsonReadContext& context) {
  static_assert(JsonSupported<T>, "no JsonCodec for this type (see Engine/Serialization/FieldJson.h)");
  JsonCodec<T>::Read(json, value, context);
}

template <class T>
Json WriteJson(const T& value, JsonWriteContext& context) {
  static_assert(JsonSupported<T>, "no JsonCodec for this type (see Engine/Serialization/FieldJson.h)");
  return JsonCodec<T>::Write(value, context);
}

template <class T>
Json ToJson(const T& value) {
  JsonWriteContext context;
  return WriteJson(value, context);
}

// Reads without references; returns the problems (empty when the JSON fitted).
template <class T>
std::vector<JsonProblem> FromJson(const Json& json, T& value) {
  JsonReadContext context;
  ReadJson(json, value, context);
  return context.Problems();
}

// Fills the fields of value from the keys of a JSON object, skipping the keys in skipKeys;
// a type without Fields() has none, so every key is reported as unknown. typeName is how
// messages name the type (its C++ name when empty).
template <class T>
void ReadFields(const Json& object, T& value, JsonReadContext& context, std::span<const std::string_view> skipKeys = {},
                std::string_view typeName = {}) {
  if (!object.is_object()) {
    context.Report("expected an object");
    return;
  }
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    const Json& member = item.value();
    bool skipped = false;
    for (std::string_view skip : skipKeys) skipped = skipped || key == skip;
    if (skipped) continue;
    bool found = false;
    if constexpr (HasFields<T>) {
      constexpr auto fields = std::remove_cvref_t<T>::Fields();
      std::apply(
          [&](const auto&... field) {
            const auto readOne = [&](const auto& entry) {
              if (found || entry.Name != key) return;
              found = true;
              auto scope = context.Member(key);
              ReadJson(member, value.*(entry.Pointer), context);
            };
            (readOne(field), ...);
          },
          fields);
    }
    if (!found) {
      auto scope = context.Member(key);
      context.Report("unknown field \"" + key + "\" of " +
                     std::string(typeName.empty() ? TypeNameOf<std::remove_cvref_t<T>>() : typeName));
    }
  }
}

// Adds every field of value to a JSON object, in table order.
template <class T>
void WriteFields(const T& value, Json& object, JsonWriteContext& context) {
  if constexpr (HasFields<T>) {
    ForEachField(value, [&](std::string_view name, const auto& member) {
      object[std::string(name)] = WriteJson(member, context);
    });
  }
}

namespace FieldJsonDetail {

// The double whose shortest decimal form is the float's, so 0.1f is written as 0.1.
inline double ShortestDouble(float value) {
  if (!std::isfinite(value)) return 0.0;
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double result = value;
  std::from_chars(buffer, written.ptr, result);
  return result;
}

inline bool ReadNumber(const Json& json, double& out, JsonReadContext& context) {
  if (!json.is_number()) {
    context.Report("expected a number");
    return false;
  }
  out = json.get<double>();
  return true;
}

}  // namespace FieldJsonDetail

template <>
struct JsonCodec<bool> {
  static void Read(const Json& json, bool& value, JsonReadContext& context) {
    if (json.is_boolean()) {
      value = json.get<bool>();
    } else {
      context.Report("expected true or false");
    }
  }
  static Json Write(bool value, JsonWriteContext&) { return value; }
};

template <std::integral T>
struct JsonCodec<T> {
  static void Read(const Json& json, T& value, JsonReadContext& context) {
    if (json.is_number_unsigned()) {
      const auto number = json.get<std::uint64_t>();
      if (std::in_range<T>(number)) {
        value = static_cast<T>(number);
        return;
      }
    } else if (json.is_number_integer()) {
      const auto number = json.get<std::int64_t>();
      if (std::in_range<T>(number)) {
        value = static_cast<T>(number);
        return;
      }
    } else if (json.is_number_float()) {
      // 3.0 is fine; the bounds are powers of two, so the comparisons are exact.
      const double number = json.get<double>();
      const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double lower = std::is_signed_v<T> ? -upper : 0.0;
      if (std::isfinite(number) && std::trunc(number) == number && number >= lower && number < upper) {
        value = static_cast<T>(number);
        return;
      }
      if (std::isfinite(number) && std::trunc(number) != number) {
        context.Report("expected an integer, not " + json.dump());
        return;
      }
    } else {
      context.Report("expected an integer");
      return;
    }
    context.Report("integer " + json.dump() + " is out of range");
  }
  static Json Write(T value, JsonWriteContext&) { return value; }
};

template <std::floating_point T>
struct JsonCodec<T> {
  static void Read(const Json& json, T& value, JsonReadContext& context) {
    double number = 0;
    if (json.is_string() && context.AcceptNonFinite &&
        ReadNonFiniteText(json.get_ref<const Json::string_t&>(), number)) {
      value = static_cast<T>(number);
      return;
    }
    if (!FieldJsonDetail::ReadNumber(json, number, context)) return;
    if (!std::isfinite(number) && context.AcceptNonFinite) {
      value = static_cast<T>(number);
      return;
    }
    if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max())) {
      context.Report("number " + json.dump() + " is out of range");
      return;
    }
    value = static_cast<T>(number);
  }
  static Json Write(T value, JsonWriteContext& context) {
    if (!std::isfinite(value)) [[unlikely]] {
      switch (context.NonFinite) {
        case NonFiniteForm::Zero: return 0.0;
        case NonFiniteForm::Text: return Json(std::string(NonFiniteText(value)));
        case NonFiniteForm::Native: return static_cast<double>(value);
      }
    }
    if constexpr (std::is_same_v<T, float>) {
      return FieldJsonDetail::ShortestDouble(value);
    } else {
      return static_cast<double>(value);
    }
  }
};

template <>
struct JsonCodec<std::string> {
  static void Read(const Json& json, std::string& value, JsonReadContext& context) {
    if (json.is_string()) {
      value = json.get<std::string>();
    } else {
      context.Report("expected a string");
    }
  }
  static Json Write(const std::string& value, JsonWriteContext&) { return value; }
};

template <class E>
struct EnumEntry {
  std::string_view Name;
  E Value;
};
// Spelled out for compilers without deduction for aggregates.
template <class E>
EnumEntry(std::string_view, E) -> EnumEntry<E>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumEntries(E{});
};

template <class E>
requires std::is_enum_v<E>
struct JsonCodec<E> {
  using Underlying = std::underlying_type_t<E>;

  static void Read(const Json& json, E& value, JsonReadContext& context) {
    if (json.is_string()) {
      if constexpr (NamedEnum<E>) {
        const auto name = json.get<std::string>();
        for (const auto& entry : EnumEntries(E{})) {
          if (entry.Name == name) {
            value = entry.Value;
            return;
          }
        }
        context.Report("unknown value \"" + name + "\" of " + std::string(TypeNameOf<E>()));
      } else {
        context.Report("expected the number of a " + std::string(TypeNameOf<E>()));
      }
      return;
    }
    if (!json.is_number()) {
      context.Report("expected a " + std::string(TypeNameOf<E>()));
      return;
    }
    Underlying number{};
    const std::size_t before = context.Problems().size();
    JsonCodec<Underlying>::Read(json, number, context);
    if (context.Problems().size() == before) value = static_cast<E>(number);
  }
  static Json Write(E value, JsonWriteContext&) {
    if constexpr (NamedEnum<E>) {
      for (const auto& entry : EnumEntries(E{})) {
        if (entry.Value == value) return std::string(entry.Name);
      }
    }
    return static_cast<Underlying>(value);
  }
};

template <glm::length_t L, class T, glm::qualifier Q>
struct JsonCodec<glm::vec<L, T, Q>> {
  static void Read(const Json& json, glm::vec<L, T, Q>& value, JsonReadContext& context) {
    if (!json.is_array() || json.size() != static_cast<std::size_t>(L)) {
      context.Report("expected an array of " + std::to_string(L) + " numbers");
      return;
    }
    glm::vec<L, T, Q> result = value;
    const std::size_t before = context.Problems().size();
    for (glm::length_t i = 0; i < L; ++i) {
      auto scope = context.Index(static_cast<std::size_t>(i));
      JsonCodec<T>::Read(json[static_cast<std::size_t>(i)], result[i], context);
    }
    if (context.Problems().size() == before) value = result;
  }
  static Json Write(const glm::vec<L, T, Q>& value, JsonWriteContext& context) {
    Json array = Json::array();
    for (glm::length_t i = 0; i < L; ++i) array.push_back(JsonCodec<T>::Write(value[i], context));
    return array;
  }
};

template <glm::qualifier Q>
struct JsonCodec<glm::qua<float, Q>> {
  using Quat = glm::qua<float, Q>;

  static void Read(const Json& json, Quat& value, JsonReadContext& context) {
    if (json.is_array() && json.size() == 3) {
      glm::vec3 degrees{0.0f};
      const std::size_t before = context.Problems().size();
      JsonCodec<glm::vec3>::Read(json, degrees, context);
      if (context.Problems().size() == before) value = Quat(EulerToQuat(degrees));
      return;
    }
    if (!json.is_array() || json.size() != 4) {
      context.Report("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
      return;
    }
    glm::vec4 xyzw{0.0f};
    const std::size_t before = context.Problems().size();
    JsonCodec<glm::vec4>::Read(json, xyzw, context);
    if (context.Problems().size() != before) return;
    const float length = glm::length(xyzw);
    if (!(length > 1e-6f) || !std::isfinite(length)) {
      context.Report("a rotation quaternion cannot have zero length");
      return;
    }
    // A unit quaternion is taken as written, so what was saved reads back bit for bit.
    if (std::abs(length - 1.0f) > 1e-5f) xyzw /= length;
    value = Quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
  }
  static Json Write(const Quat& value, JsonWriteContext& context) {
    return Json::array({JsonCodec<float>::Write(value.x, context), JsonCodec<float>::Write(value.y, context),
                        JsonCodec<float>::Write(value.z, context), JsonCodec<float>::Write(value.w, context)});
  }
};

template <>
struct JsonCodec<Color> {
  static void Read(const Json& json, Color& value, JsonReadContext& context) {
    if (json.is_string()) {
      ReadHex(json.get<std::string>(), value, context);
      return;
    }
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) {
      context.Report("expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
      return;
    }
    float channels[4] = {0, 0, 0, 1};
    const std::size_t before = context.Problems().size();
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto scope = context.Index(i);
      JsonCodec<float>::Read(json[i], channels[i], context);
    }
    if (context.Problems().size() == before) value = Color(channels[0], channels[1], channels[2], channels[3]);
  }
  static Json Write(const Color& value, JsonWriteContext& context) {
    return Json::array({JsonCodec<float>::Write(value.R, context), JsonCodec<float>::Write(value.G, context),
                        JsonCodec<float>::Write(value.B, context), JsonCodec<float>::Write(value.A, context)});
  }

 private:
  static void ReadHex(const std::string& text, Color& value, JsonReadContext& context) {
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
      context.Report("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
      return;
    }
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      const int high = digit(text[1 + i * 2]);
      const int low = digit(text[2 + i * 2]);
      if (high < 0 || low < 0) {
        context.Report("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
        return;
      }
      channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    value = Color(channels[0], channels[1], channels[2], channels[3]);
  }
};

// Eases are authored by name; ParseEase takes every spelling of one.
template <>
struct JsonCodec<Ease> {
  static void Read(const Json& json, Ease& value, JsonReadContext& context) {
    if (json.is_string()) {
      const auto name = json.get<std::string>();
      if (const auto ease = ParseEase(name)) {
        value = *ease;
      } else {
        context.Report("unknown ease \"" + name + "\"");
      }
      return;
    }
    context.Report("expected the name of an ease");
  }
  static Json Write(Ease value, JsonWriteContext&) { return std::string(EaseName(value)); }
};

template <class T, class Allocator>
struct JsonCodec<std::vector<T, Allocator>> {
  static void Read(const Json& json, std::vector<T, Allocator>& value, JsonReadContext& context) {
    if (!json.is_array()) {
      context.Report("expected an array");
      return;
    }
    value.clear();
    value.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto scope = context.Index(i);
      if constexpr (std::is_same_v<T, bool>) {
        bool item = false;
        JsonCodec<bool>::Read(json[i], item, context);
        value[i] = item;
      } else {
        JsonCodec<T>::Read(json[i], value[i], context);
      }
    }
  }
  static Json Write(const std::vector<T, Allocator>& value, JsonWriteContext& context) {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(JsonCodec<T>::Write(item, context));
    return array;
  }
};

template <class T>
requires HasFields<T>
struct JsonCodec<T> {
  static void Read(const Json& json, T& value, JsonReadContext& context) { ReadFields(json, value, context); }
  static Json Write(const T& value, JsonWriteContext& context) {
    Json object = Json::object();
    WriteFields(value, object, context);
    return object;
  }
};

template <class T>
struct JsonCodec<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, JsonReadContext& context) {
    if (json.is_null()) {
      value = nullptr;
      return;
    }
    if (!context.OnReference) {
      context.Report("references cannot be read here");
      return;
    }
    Ref<T>* target = &value;
    context.OnReference(json, context.Location(),
                        RefTarget{&typeid(T), [target](Object& named) { return Assign(*target, named); }});
  }
  static Json Write(const Ref<T>& value, JsonWriteContext& context) {
    const T* target = value.Get();
    if (target == nullptr || !context.OnReference) return nullptr;
    return context.OnReference(*target);
  }

 private:
  static bool Assign(Ref<T>& ref, Object& named) {
    if (T* exact = dynamic_cast<T*>(&named)) {
      ref = exact;
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      if (auto* component = dynamic_cast<Component*>(&named)) {
        ref = &component->GetGameObject();
        return true;
      }
    } else if constexpr (std::is_base_of_v<Component, T>) {
      if (auto* object = dynamic_cast<GameObject*>(&named)) {
        if (T* component = object->GetComponent<T>()) {
          ref = component;
          return true;
        }
      }
    }
    return false;
  }
};

}  // namespace Engine
