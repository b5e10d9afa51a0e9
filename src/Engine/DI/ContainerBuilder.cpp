/*
 * Collects registrations and an ordered list of build steps, then hands both to a new Scope. Each
 * registration adds a step holding its index and each callback adds a step of its own, so one list
 * keeps their relative order. A builder works once: after a build has begun, adding to it or
 * building again throws RegistrationError.
 */
#include "Engine/DI/ContainerBuilder.h"

namespace Engine::DI {

void ContainerBuilder::RegisterBuildCallback(std::function<void(Resolver&)> callback) {
  if (built) throw RegistrationError("Build callback added to a builder that was already built");
  if (!callback) throw RegistrationError("Empty build callback");
  steps.push_back({0, std::move(callback)});
}

void ContainerBuilder::RegisterErasedInstance(void* instance, std::type_index type, std::vector<Exposure> exposures) {
  if (built) throw RegistrationError("Registration of " + TypeName(type) + " on a builder that was already built");
  if (instance == nullptr) throw RegistrationError("RegisterErasedInstance(" + TypeName(type) + ") with no instance");
  if (exposures.empty()) throw RegistrationError("RegisterErasedInstance(" + TypeName(type) + ") exposed as nothing");
  // Pushed before the entry itself, so the size is the index the entry will get: with two
  // registrations held, 2.
  steps.push_back({registrations.size(), nullptr});
  auto entry = std::make_unique<Detail::Registration>(type, Detail::Activation::Given, exposures.front());
  for (const Exposure& exposure : exposures) entry->Expose(exposure);
  entry->Known = instance;
  entry->Instance = {instance, nullptr};
  registrations.push_back(std::move(entry));
}

std::unique_ptr<Scope> ContainerBuilder::Build() { return Make(nullptr); }

std::unique_ptr<Scope> ContainerBuilder::Build(Scope& parent) {
  if (parent.IsDisposed()) throw RegistrationError("Child scope built on a disposed parent");
  return Make(&parent);
}

std::unique_ptr<Scope> ContainerBuilder::Make(Scope* parent) {
  if (built) throw RegistrationError("A ContainerBuilder builds one scope only");
  // Set before the registrations are moved out, so a build that throws cannot be retried with an
  // emptied list.
  built = true;
  // Owned before building, so what the build created is disposed if a step throws.
  std::unique_ptr<Scope> scope(new Scope(parent, std::move(registrations)));
  scope->Build(steps);
  steps.clear();
  return scope;
}

}  // namespace Engine::DI
