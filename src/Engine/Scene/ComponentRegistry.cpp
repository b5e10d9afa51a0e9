/*
 * Keeps a two-way index of component types, by name and by C++ type, with one name per type. Add
 * checks both maps before it changes anything, so a refused entry leaves the registry as it was,
 * and both Find overloads return null for an unknown key.
 */
#include "Engine/Scene/ComponentRegistry.h"

#include "Engine/Application.h"

namespace Engine {

ComponentRegistry::ComponentRegistry(Application& application) : app(application) {}

bool ComponentRegistry::Add(Entry entry) {
  const auto named = byName.find(entry.Name);
  const auto typed = byType.find(entry.Type);
  // Both maps lead to one Entry only for a pair added together. With A/X and B/Y registered, A/Y
  // finds two different entries and goes on to the errors.
  if (named != byName.end() && typed != byType.end() && named->second == typed->second) return true;
  if (entry.Name.empty() || entry.Name == "Transform" || entry.Name == "GameObject") {
    app.GetLogger().LogError("Cannot register a component type as \"" + entry.Name + "\": the name is reserved");
    return false;
  }
  if (named != byName.end()) {
    app.GetLogger().LogError("Cannot register " + std::string(DemangledName(entry.Type)) + " as component \"" +
                             entry.Name + "\": the name belongs to " + std::string(DemangledName(named->second->Type)));
    return false;
  }
  if (typed != byType.end()) {
    app.GetLogger().LogError("Cannot register " + std::string(DemangledName(entry.Type)) + " as component \"" +
                             entry.Name + "\": it is registered as \"" + typed->second->Name + "\"");
    return false;
  }
  entries.push_back(std::make_unique<Entry>(std::move(entry)));
  // Each Entry has its own heap allocation, so these pointers survive entries reallocating.
  const Entry* added = entries.back().get();
  byName.emplace(added->Name, added);
  byType.emplace(added->Type, added);
  return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  const auto found = byName.find(name);
  return found != byName.end() ? found->second : nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) const {
  const auto found = byType.find(type);
  return found != byType.end() ? found->second : nullptr;
}

std::vector<std::string_view> ComponentRegistry::Names() const {
  std::vector<std::string_view> names;
  names.reserve(byName.size());
  // The views point into the map's keys, in sorted order, and must not outlive the registry.
  for (const auto& [name, entry] : byName) names.emplace_back(name);
  return names;
}

}  // namespace Engine
