#pragma once
// Field-table JSON codecs (Engine/Serialization/FieldJson.h) for the reactive types that slots
// hold, so a slot's Fields() table reads and writes them like any other member:
//
// - ReactiveValue<T>: its bare value; reading stores silently, so no listener hears it.
// - ReactiveList<T>: an array; the items read are added after the ones the list holds.
// - ReactiveDictionary<K, V>: an object keyed by the key's text; entries read are stored
//   under their keys and then watched.
// - std::shared_ptr<T>: null when empty, else T's own form; reading makes a T when empty.
//
// Items and values go through their own codecs, so numbers are range-checked; types without
// one fall back to their nlohmann form, and what that throws is reported as a problem.

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Reactive/ReactiveConverter.h"
#include "Quillfern/Helpers/Reactive/ReactiveDictionary.h"
#include "Quillfern/Helpers/Reactive/ReactiveList.h"
#include "Quillfern/Helpers/Reactive/ReactiveValue.h"

namespace Quillfern::Persistence::JsonCodecDetail {

// Reads one item through its codec, or nlohmann when it has none; true when it fitted.
template <class T>
bool ReadItem(const Engine::Json& json, T& item, Engine::JsonReadContext& context) {
  const std::size_t before = context.Problems().size();
  if constexpr (Engine::JsonSupported<T>) {
    Engine::JsonCodec<T>::Read(json, item, context);
  } else {
    try {
      item = Helpers::Reactive::ReadJsonValue<T>(json);
    } catch (const std::exception& failure) {
      context.Report(failure.what());
    }
  }
  return context.Problems().size() == before;
}

template <class T>
Engine::Json WriteItem(const T& item, Engine::JsonWriteContext& context) {
  if constexpr (Engine::JsonSupported<T>) {
    return Engine::JsonCodec<T>::Write(item, context);
  } else {
    return Helpers::Reactive::WriteJsonValue<Engine::Json>(item);
  }
}

}  // namespace Quillfern::Persistence::JsonCodecDetail

namespace Engine {

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
  static void Read(const Json& json, std::shared_ptr<T>& value, JsonReadContext& context) {
    if (json.is_null()) {
      value = nullptr;
      return;
    }
    if (value == nullptr) {
      auto created = std::make_shared<T>();
      if (Quillfern::Persistence::JsonCodecDetail::ReadItem(json, *created, context)) value = std::move(created);
      return;
    }
    Quillfern::Persistence::JsonCodecDetail::ReadItem(json, *value, context);
  }
  static Json Write(const std::shared_ptr<T>& value, JsonWriteContext& context) {
    if (value == nullptr) return nullptr;
    return Quillfern::Persistence::JsonCodecDetail::WriteItem(*value, context);
  }
};

template <class T>
struct JsonCodec<Quillfern::Helpers::Reactive::ReactiveValue<T>> {
  using Reactive = Quillfern::Helpers::Reactive::ReactiveValue<T>;

  static void Read(const Json& json, Reactive& value, JsonReadContext& context) {
    if constexpr (JsonSupported<T>) {
      T read = value.Value();
      const std::size_t before = context.Problems().size();
      JsonCodec<T>::Read(json, read, context);
      if (context.Problems().size() == before) value.SetValueSilently(std::move(read));
    } else {
      try {
        Quillfern::Helpers::Reactive::ReactiveConverter::ReadJson(json, value);
      } catch (const std::exception& failure) {
        context.Report(failure.what());
      }
    }
  }
  static Json Write(const Reactive& value, JsonWriteContext& context) {
    if constexpr (JsonSupported<T>) {
      return JsonCodec<T>::Write(value.Value(), context);
    } else {
      Json json;
      Quillfern::Helpers::Reactive::ReactiveConverter::WriteJson(json, value);
      return json;
    }
  }
};

template <class T>
struct JsonCodec<Quillfern::Helpers::Reactive::ReactiveList<T>> {
  using List = Quillfern::Helpers::Reactive::ReactiveList<T>;

  static void Read(const Json& json, List& list, JsonReadContext& context) {
    if (!json.is_array()) {
      context.Report("expected an array");
      return;
    }
    std::vector<T> items(json.size());
    bool fitted = true;
    for (std::size_t i = 0; i < json.size(); ++i) {
      auto scope = context.Index(i);
      fitted = Quillfern::Persistence::JsonCodecDetail::ReadItem(json[i], items[i], context) && fitted;
    }
    if (fitted) list.AddRange(items);
  }
  static Json Write(const List& list, JsonWriteContext& context) {
    Json array = Json::array();
    for (const T& item : list) array.push_back(Quillfern::Persistence::JsonCodecDetail::WriteItem(item, context));
    return array;
  }
};

template <class K, class V>
struct JsonCodec<Quillfern::Helpers::Reactive::ReactiveDictionary<K, V>> {
  using Dictionary = Quillfern::Helpers::Reactive::ReactiveDictionary<K, V>;

  static void Read(const Json& json, Dictionary& dictionary, JsonReadContext& context) {
    if (!json.is_object()) {
      context.Report("expected an object");
      return;
    }
    for (const auto& entry : json.items()) {
      auto scope = context.Member(entry.key());
      K key{};
      try {
        key = Quillfern::Helpers::Reactive::Detail::KeyFromText<K>(entry.key());
      } catch (const std::exception& failure) {
        context.Report(failure.what());
        continue;
      }
      std::shared_ptr<V> value;
      if (!entry.value().is_null()) {
        value = std::make_shared<V>();
        if (!Quillfern::Persistence::JsonCodecDetail::ReadItem(entry.value(), *value, context)) continue;
      }
      dictionary.Set(key, std::move(value));
    }
    // Set() does not watch what it stores.
    dictionary.Reinit();
  }
  static Json Write(const Dictionary& dictionary, JsonWriteContext& context) {
    Json object = Json::object();
    for (const auto& [key, value] : dictionary) {
      object[Quillfern::Helpers::Reactive::Detail::KeyToText(key)] =
          value == nullptr ? Json(nullptr) : Quillfern::Persistence::JsonCodecDetail::WriteItem(*value, context);
    }
    return object;
  }
};

}  // namespace Engine
