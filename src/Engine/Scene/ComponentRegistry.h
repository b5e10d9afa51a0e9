#pragma once
// The component types scene and template files may name, per application. Registering a
// type gives the files its name, a factory and the JSON reading and writing of its field
// table (see Engine/Serialization/FieldJson.h):
//
//   app.Components().Register<ButtonView>("ButtonView");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/Object/GameObject.h"
#include "Engine/Serialization/FieldJson.h"

namespace Engine {

class Application;

class ComponentRegistry {
 public:
  struct Entry {
    std::string Name;
    std::type_index Type;
    Component& (*Create)(GameObject& owner);
    // Fills the component's fields from a component entry of a file; the keys "type" and
    // "enabled" belong to the entry, not to the fields.
    void (*Read)(Component& component, const Json& entry, JsonReadContext& context);
    Json (*Write)(const Component& component, JsonWriteContext& context);
    bool (*IsInstance)(const Component& component);
  };

  explicit ComponentRegistry(Application& application);

  // False (and a logged error) when the name is taken by another type or the type is
  // registered under another name. Registering the same pair twice is harmless.
  template <class T>
  bool Register(std::string_view name);

  const Entry* Find(std::string_view name) const;
  const Entry* Find(std::type_index type) const;
  const Entry* Find(const Component& component) const { return Find(std::type_index(typeid(component))); }
  std::vector<std::string_view> Names() const;

 private:
  bool Add(Entry entry);

  Application& app;
  std::vector<std::unique_ptr<Entry>> entries;
  std::map<std::string, const Entry*, std::less<>> byName;
  std::unordered_map<std::type_index, const Entry*> byType;
};

template <class T>
bool ComponentRegistry::Register(std::string_view name) {
  static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                "only components other than Transform are registered");
  static constexpr std::string_view entryKeys[] = {"type", "enabled"};
  return Add(Entry{
      std::string(name),
      std::type_index(typeid(T)),
      [](GameObject& owner) -> Component& { return owner.AddComponent<T>(); },
      [](Component& component, const Json& entry, JsonReadContext& context) {
        ReadFields(entry, static_cast<T&>(component), context, entryKeys, component.TypeName());
      },
      [](const Component& component, JsonWriteContext& context) {
        Json object = Json::object();
        WriteFields(static_cast<const T&>(component), object, context);
        return object;
      },
      [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
  });
}

}  // namespace Engine
