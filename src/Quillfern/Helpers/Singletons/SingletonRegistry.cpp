/*
 * Tracks quitting through the application's event and answers lookups on the entries that the
 * header's templates fill. The application must outlive the registry, whose destructor still uses
 * it.
 */
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"

namespace Quillfern::Helpers::Singletons {

SingletonRegistry::SingletonRegistry(Engine::Application& application) : app(application) {
  app.Quitting.Add(this, &SingletonRegistry::OnQuitting);
}

SingletonRegistry::~SingletonRegistry() { app.Quitting.Remove(this, &SingletonRegistry::OnQuitting); }

SingletonRegistry::Entry* SingletonRegistry::Find(std::type_index type) const {
  const auto found = entries.find(type);
  // Unlike For, a lookup here never creates an entry.
  return found != entries.end() ? found->second : nullptr;
}

Engine::Object* SingletonRegistry::Live(const Entry& entry) {
  Engine::Object* stored = entry.Instance.Get();
  // Only components have the destroyed check; assets and null pass straight through.
  if (const auto* component = dynamic_cast<const Engine::Component*>(stored)) {
    if (component->IsDestroyed()) return nullptr;
  }
  return stored;
}

}  // namespace Quillfern::Helpers::Singletons
