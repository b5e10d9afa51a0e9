#pragma once
// Untyped access to a singleton type's statics, for code that holds the type only as a
// std::type_index (a list of configuration types, a console). A type is known to an
// application once any of its statics was used there, one of its objects was made (an object
// of a derived type makes that type known when it wakes), or Register<T>() was called; an
// unknown type has no instance and no event.

#include <typeindex>
#include <typeinfo>

#include "Engine/Application.h"
#include "Engine/Core/Event.h"
#include "Engine/Object/Object.h"
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"

namespace Quillfern::Helpers::Singletons {

class SingletonWrapper {
 public:
  // For the thread's current application.
  explicit SingletonWrapper(std::type_index type);
  SingletonWrapper(Engine::Application& app, std::type_index type);

  template <SingletonType T>
  static SingletonWrapper Of(Engine::Application& app) {
    Register<T>(app);
    return SingletonWrapper(app, std::type_index(typeid(T)));
  }
  template <SingletonType T>
  static void Register(Engine::Application& app) {
    SingletonRegistry::Of(app).template For<T>();
  }

  // The type's Instance read: may find or make the instance as the type does.
  Engine::Object* Instance() const;
  bool IsInstanced() const;
  // The type's OnInstanceChanged seen untyped (parameterless listeners); null when unknown.
  Engine::EventBase* OnInstanceChanged() const;
  bool IsKnown() const { return entry != nullptr; }

  // The type or one of its bases is a SingletonBehaviour or SingletonAsset.
  template <class T>
  static constexpr bool IsSingleton() {
    return SingletonType<T>;
  }
  // The same for a type known to the application (derived types included, see above).
  static bool IsSingleton(Engine::Application& app, std::type_index type);
  static bool IsSingleton(std::type_index type);

 private:
  Engine::Application* app;
  SingletonRegistry::Entry* entry;
};

}  // namespace Quillfern::Helpers::Singletons
