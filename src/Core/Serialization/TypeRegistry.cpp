/*
 * Keeps the list of types that data may name and answers lookups by C++ type or by text. Add takes
 * the lock exclusively and the lookups share it. Entries are not removed or changed once added, so
 * the pointers handed out stay valid for the registry's life.
 */
#include "Core/Serialization/TypeRegistry.h"

#include <algorithm>

namespace Core::Serialization {

// Looks only at the bases listed at registration and does not follow them further: a grandparent
// counts only if it was listed too.
bool TypeInfo::IsAssignableTo(std::type_index other) const {
  if (Type == other) return true;
  return std::any_of(Bases.begin(), Bases.end(), [&](const Engine::DI::Exposure& base) { return base.Type == other; });
}

TypeRegistry& TypeRegistry::Loaded() {
  // Built on the first call, so modules may register during static initialisation, whatever their
  // order.
  static TypeRegistry registry;
  return registry;
}

std::string TypeRegistry::FullNameOf(std::type_index type) {
  std::string name(Engine::DemangledName(type));
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only a "::" pair becomes a dot, and the extra step skips its second colon; a single colon is
    // kept.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

const TypeInfo& TypeRegistry::Add(std::type_index type, bool isAbstract, std::string_view assembly,
                                  std::vector<Engine::DI::Exposure> bases) {
  std::unique_lock lock(mutex);
  // The check and the insertion share one lock, so two threads cannot add the same type twice.
  // FindLocked is used because Find would lock the mutex again. A repeated registration returns
  // the first entry, even if its assembly or bases differ.
  if (const TypeInfo* known = FindLocked(type)) return *known;
  auto info = std::make_unique<TypeInfo>(TypeInfo{FullNameOf(type), {}, std::string(assembly), type, isAbstract,
                                                  std::move(bases)});
  // "Core.Modals.UI.CanvasModal" has its last dot at 14, so Name is "CanvasModal"; a name without
  // dots is used whole.
  const std::size_t dot = info->FullName.rfind('.');
  info->Name = dot == std::string::npos ? info->FullName : info->FullName.substr(dot + 1);
  if (std::find(assemblies.begin(), assemblies.end(), info->Assembly) == assemblies.end()) {
    assemblies.push_back(info->Assembly);
  }
  // Each entry has its own allocation, so references returned earlier survive the vector's growth.
  types.push_back(std::move(info));
  return *types.back();
}

// The caller must already hold the mutex, shared or exclusive.
const TypeInfo* TypeRegistry::FindLocked(std::type_index type) const {
  for (const auto& info : types) {
    if (info->Type == type) return info.get();
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  std::shared_lock lock(mutex);
  return FindLocked(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName, std::string_view assembly) const {
  std::shared_lock lock(mutex);
  for (const auto& info : types) {
    if (info->FullName == fullName && info->Assembly == assembly) return info.get();
  }
  return nullptr;
}

const TypeInfo* TypeRegistry::FindInAnyAssembly(std::string_view fullName) const {
  std::shared_lock lock(mutex);
  // Assemblies form the outer loop, so their order decides between equal names, not the order in
  // which the types were added.
  for (const std::string& assembly : assemblies) {
    for (const auto& info : types) {
      if (info->Assembly == assembly && info->FullName == fullName) return info.get();
    }
  }
  return nullptr;
}

std::vector<std::string> TypeRegistry::Assemblies() const {
  std::shared_lock lock(mutex);
  // Returns a copy made under the lock, so the caller can walk it while other threads register.
  return assemblies;
}

}  // namespace Core::Serialization
