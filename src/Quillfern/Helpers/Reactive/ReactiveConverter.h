#pragma once
// ReactiveConverter: a reactive value appears in JSON as its bare value (a ReactiveValue<int>
// holding 5 is the number 5, no wrapper object). Reactive containers, lists and dictionaries
// are not converted here: containers are written by their field tables, lists as arrays and
// dictionaries as objects (their own to_json/from_json).
//
// The to_json/from_json functions below make nlohmann (and any field-table codec that uses it
// for leaf types) pick this up for ReactiveValue<T> members and for shared_ptr/unique_ptr
// members holding one.

#include <memory>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Quillfern/Helpers/Reactive/IReactive.h"
#include "Quillfern/Helpers/Reactive/JsonSupport.h"
#include "Engine/Log/Logger.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"
#include "Quillfern/Helpers/Reactive/TextForm.h"

namespace Quillfern::Helpers::Reactive {

class ReactiveConverter {
 public:
  // True for reactive types whose value is something other than themselves. Types that mark
  // themselves IsCollection (reactive lists and dictionaries) are collections in their own
  // right and are written as such.
  template <class R>
  static constexpr bool CanConvert() {
    using V = ReactiveValueTypeOf<R>;
    if constexpr (std::is_void_v<V>) {
      return false;
    } else if constexpr (requires { R::IsCollection; }) {
      return false;
    } else {
      return !std::is_base_of_v<V, R> && !std::is_same_v<V, R>;
    }
  }

  template <JsonValue J, class R>
  static void WriteJson(J& json, const R& value) {
    if constexpr (PointerLike<R>) {
      if (value == nullptr) {
        json = nullptr;
        return;
      }
      WriteJson(json, *value);
    } else {
      using V = ReactiveValueTypeOf<R>;
      if constexpr (CanConvert<R>()) {
        if constexpr (CanWriteJson<J, V>()) {
          json = WriteJsonValue<J>(value.Value());
          return;
        }
      }
      Engine::Logger::ErrorToCurrent(fmt::format("Data loss: {0}", ToText(value)));
      json = nullptr;
    }
  }

  // Reads into a reactive object the member already holds: the value is stored silently and no
  // listener hears about it.
  template <JsonValue J, class R>
    requires(!PointerLike<R>)
  static void ReadJson(const J& json, R& existing) {
    using V = ReactiveValueTypeOf<R>;
    if constexpr (std::is_base_of_v<IReadWriteReactive<>, R> && !std::is_void_v<V>) {
      if constexpr (CanReadJson<J, V>()) {
        static_cast<IReadWriteReactive<>&>(existing).SetUntypedValue(Boxed(ReadJsonValue<V>(json)));
        return;
      }
    }
    LogNotImplemented<R>(json, ToText(existing));
  }

  // Reads into a member that may be empty: an existing object is filled, an empty member gets a
  // new ReactiveValue of a saved type (float, int, double, string, bool); anything else is left
  // empty with an error.
  template <JsonValue J, class Holder>
    requires PointerLike<Holder>
  static void ReadJson(const J& json, Holder& holder) {
    using R = typename PointerTraits<Holder>::Element;
    if (holder != nullptr) {
      ReadJson(json, *holder);
      return;
    }
    if constexpr (OwningPointer<Holder> && IsSavedValueType<R>()) {
      using T = typename R::ValueType;
      Holder created;
      if constexpr (std::is_same_v<Holder, std::shared_ptr<R>>) {
        created = std::make_shared<R>();
      } else {
        created.reset(new R());
      }
      created->SetValueSilently(ReadJsonValue<T>(json));
      holder = std::move(created);
    } else {
      LogNotImplemented<R>(json, "null");
    }
  }

 private:
  template <class R>
  static constexpr bool IsSavedValueType() {
    if constexpr (requires { typename R::ValueType; }) {
      using T = typename R::ValueType;
      return std::is_same_v<R, ReactiveValue<T>> &&
             (std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, double> ||
              std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>> ||
              std::is_same_v<T, bool>);
    } else {
      return false;
    }
  }

  template <class R, JsonValue J>
  static void LogNotImplemented(const J& json, const std::string& existing) {
    const std::string read = json.is_string() ? json.template get<std::string>() : json.dump();
    Engine::Logger::ErrorToCurrent(
        fmt::format("Reading '{0}' as '{1}' into '{2}' is not implemented", read, TypeName<R>(), existing));
  }
};

template <JsonValue J, class T>
void to_json(J& json, const ReactiveValue<T>& value) {
  ReactiveConverter::WriteJson(json, value);
}
template <JsonValue J, class T>
void from_json(const J& json, ReactiveValue<T>& value) {
  ReactiveConverter::ReadJson(json, value);
}
template <JsonValue J, class T>
void to_json(J& json, const std::shared_ptr<ReactiveValue<T>>& value) {
  ReactiveConverter::WriteJson(json, value);
}
template <JsonValue J, class T>
void from_json(const J& json, std::shared_ptr<ReactiveValue<T>>& value) {
  ReactiveConverter::ReadJson(json, value);
}
template <JsonValue J, class T>
void to_json(J& json, const std::unique_ptr<ReactiveValue<T>>& value) {
  ReactiveConverter::WriteJson(json, value);
}
template <JsonValue J, class T>
void from_json(const J& json, std::unique_ptr<ReactiveValue<T>>& value) {
  ReactiveConverter::ReadJson(json, value);
}

}  // namespace Quillfern::Helpers::Reactive
