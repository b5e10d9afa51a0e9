/*
 * Answers a service's requests by walking from its scope up through the parents, and reads named
 * values from the registration being built. Lookups pass this resolver on to Scope::Get as the
 * requester, and those links let an error message show which objects were being created.
 * Parameters come from the owner registration alone, never from a requester or a parent scope.
 */
#include "Engine/DI/Resolver.h"

#include <algorithm>

#include "Engine/DI/Scope.h"
#include "Engine/DI/TypeName.h"

namespace Engine::DI {

namespace {

void RequireLive(const Scope& scope, std::type_index type) {
  if (scope.IsDisposed()) throw DisposedScopeError("Cannot resolve " + TypeName(type) + ": the scope is disposed");
}

}  // namespace

void* Resolver::Find(std::type_index type, bool required) const {
  RequireLive(*scope, type);
  for (Scope* current = scope; current != nullptr; current = current->parent) {
    // The nearest scope with a binding ends the search, and its last registration wins: a child's
    // binding hides the parent's.
    if (const auto* list = current->Bindings(type)) return current->Get(list->back(), this);
  }
  if (!required) return nullptr;
  const std::string path = Path();
  throw UnregisteredTypeError(type, "Nothing is registered as " + TypeName(type) + " in this scope or its parents" +
                                        (path.empty() ? "" : " (needed by " + path + ")"));
}

std::vector<void*> Resolver::FindAll(std::type_index type) const {
  RequireLive(*scope, type);
  std::vector<Scope*> chain;
  for (Scope* current = scope; current != nullptr; current = current->parent) chain.push_back(current);
  std::vector<void*> result;
  // The chain was gathered child first, so walking it backwards puts the root scope's objects at
  // the front.
  for (auto current = chain.rbegin(); current != chain.rend(); ++current) {
    if (const auto* list = (*current)->Bindings(type)) {
      for (const Scope::Binding& binding : *list) result.push_back((*current)->Get(binding, this));
    }
  }
  return result;
}

// Only looks at bindings and never calls Get, so asking creates no object.
bool Resolver::IsRegistered(std::type_index type) const {
  for (const Scope* current = scope; current != nullptr; current = current->parent) {
    if (current->Bindings(type) != nullptr) return true;
  }
  return false;
}

const std::any* Resolver::FindParameter(std::string_view name) const {
  if (owner == nullptr) return nullptr;
  const auto found = owner->Parameters.find(name);
  return found != owner->Parameters.end() ? &found->second : nullptr;
}

const std::any& Resolver::RequireParameter(std::string_view name) const {
  if (owner == nullptr) {
    throw ParameterError("Parameter \"" + std::string(name) +
                         "\" was asked for outside of a registration (only the object being built has parameters)");
  }
  if (const std::any* value = FindParameter(name)) return *value;
  throw ParameterError("Missing parameter \"" + std::string(name) + "\" for " + TypeName(owner->Type));
}

// Reads owner unchecked: Parameter() gets here only after RequireParameter, which throws when
// owner is null.
void Resolver::ThrowParameterType(std::string_view name, const std::any& value, std::type_index wanted) const {
  throw ParameterError("Parameter \"" + std::string(name) + "\" for " + TypeName(owner->Type) + " holds " +
                       TypeName(value.type()) + ", not " + TypeName(wanted));
}

// Names are gathered innermost first, then reversed: if A needs B and B needs C, C's resolver
// yields "A -> B -> C". Resolvers without an owner add no name, so the path can be empty.
std::string Resolver::Path() const {
  std::vector<std::string> names;
  for (const Resolver* current = this; current != nullptr; current = current->requester) {
    if (current->owner != nullptr) names.push_back(TypeName(current->owner->Type));
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += " -> ";
    path += *name;
  }
  return path;
}

}  // namespace Engine::DI
