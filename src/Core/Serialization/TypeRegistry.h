#pragma once
// The types that authored data may name by text ("Core.Modals.UI.CanvasModal, Core.Modals"),
// grouped by the module ("assembly") that declares them. C++ cannot list a program's types or
// a type's bases, so each module registers the types it lets data name, with the bases and
// interfaces they are used as:
//
//   TypeRegistry::Loaded().Register<CanvasModal, IModal>("Core.Modals");
//
// A type's full name is its C++ name with "." for "::". Modules are searched in the order they
// first registered a type. Registering a type again changes nothing. Reads and registrations
// may come from any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Engine/DI/Registration.h"
#include "Engine/Reflection/TypeName.h"

namespace Core::Serialization {

struct TypeInfo {
  std::string FullName;  // "Core.Modals.UI.CanvasModal"
  std::string Name;      // "CanvasModal"
  std::string Assembly;  // "Core.Modals"
  std::type_index Type;
  bool IsAbstract = false;
  // The registered bases and interfaces, each with the cast from a pointer to a whole object
  // of this type; the type itself is not listed.
  std::vector<Engine::DI::Exposure> Bases;

  // True for the type itself and for every registered base or interface.
  bool IsAssignableTo(std::type_index other) const;
  // Full name, a comma and a blank, then the assembly.
  std::string Descriptor() const { return FullName + ", " + Assembly; }
};

class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The process's registry: what every module of the program registered.
  static TypeRegistry& Loaded();

  template <class T, class... Bases>
  const TypeInfo& Register(std::string_view assembly) {
    static_assert((std::is_base_of_v<Bases, T> && ...), "every listed base must be a base of T");
    std::vector<Engine::DI::Exposure> bases{
        Engine::DI::Exposure{typeid(Bases), &Engine::DI::Detail::Upcast<T, Bases>}...};
    return Add(typeid(T), std::is_abstract_v<T>, assembly, std::move(bases));
  }

  const TypeInfo* Find(std::type_index type) const;
  // The type of that full name registered by that assembly.
  const TypeInfo* Find(std::string_view fullName, std::string_view assembly) const;
  // The first assembly, in search order, that has a type of that full name.
  const TypeInfo* FindInAnyAssembly(std::string_view fullName) const;
  std::vector<std::string> Assemblies() const;

  // "Core::Modals::UI::CanvasModal" as "Core.Modals.UI.CanvasModal".
  static std::string FullNameOf(std::type_index type);

 private:
  const TypeInfo& Add(std::type_index type, bool isAbstract, std::string_view assembly,
                      std::vector<Engine::DI::Exposure> bases);
  const TypeInfo* FindLocked(std::type_index type) const;

  mutable std::shared_mutex mutex;
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::vector<std::string> assemblies;
};

}  // namespace Core::Serialization
