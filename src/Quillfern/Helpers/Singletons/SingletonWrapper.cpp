/*
 * Reaches a singleton type's statics through its std::type_index. The constructor looks the type
 * up once in the application's SingletonRegistry and keeps the entry it found. A type unknown at
 * that moment leaves the entry null, so a wrapper made before the type is registered stays empty.
 */
#include "Quillfern/Helpers/Singletons/SingletonWrapper.h"

#include "Quillfern/Helpers/Utils/CurrentApplication.h"

namespace Quillfern::Helpers::Singletons {

SingletonWrapper::SingletonWrapper(std::type_index type)
    : SingletonWrapper(Utils::CurrentApplication("SingletonWrapper"), type) {}

SingletonWrapper::SingletonWrapper(Engine::Application& application, std::type_index type)
    : app(&application), entry(SingletonRegistry::Of(application).Find(type)) {}

Engine::Object* SingletonWrapper::Instance() const { return entry != nullptr ? entry->ReadInstance(*app) : nullptr; }

bool SingletonWrapper::IsInstanced() const { return entry != nullptr && SingletonRegistry::Live(*entry) != nullptr; }

Engine::EventBase* SingletonWrapper::OnInstanceChanged() const {
  return entry != nullptr ? entry->Changed.get() : nullptr;
}

bool SingletonWrapper::IsSingleton(Engine::Application& app, std::type_index type) {
  return SingletonRegistry::Of(app).Find(type) != nullptr;
}

bool SingletonWrapper::IsSingleton(std::type_index type) {
  // No current application means false here, where the one-argument constructor throws.
  Engine::Application* app = Engine::Application::Current();
  return app != nullptr && IsSingleton(*app, type);
}

}  // namespace Quillfern::Helpers::Singletons
