#pragma once
// A scene component with one instance per application, found or made the first time it is
// asked for:
//
//   class AudioController : public SingletonBehaviour<AudioController> { ... };
//   AudioController::Instance()->PlaySound(clip);
//
// Instance() when there is no live instance tries, in this order:
//  1. a T already in the loaded scenes, inactive ones included (ones being destroyed are not);
//  2. unless the application is quitting, the template at AssetPath() (a scene template,
//     <content>/templates/<AssetPath>.json), logged as "<T> instanced from resource.";
//  3. unless it is quitting, a new root object carrying a T, "<T> instanced from scratch.";
// and names the instance after T, or logs the error "<T> cannot be instanced.".
//
// Singletons wake before the ordinary components activated with them (WakeOrder), so those
// find them ready. The first to wake becomes the instance and, unless Destroyable(), leaves its
// parent and is kept across scene loads; a later one logs the warning "<T> instance
// duplication." and destroys its object. Once the instance is destroyed Instance is empty
// until it is asked for again.
//
// The statics are per application; the forms without one use the thread's current
// application. A deriving type that overrides Awake or OnDestroy calls these first; after
// Awake it returns at once when IsDestroyed() (it was a duplicate).

#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "Engine/Application.h"
#include "Engine/Object/Component.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Singletons {

template <class T>
class SingletonBehaviour : public Engine::Component {
 public:
  using SingletonType = T;
  static constexpr int SingletonWakeOrder = -1000;

  // Null without a current application.
  static T* Instance();
  static T* Instance(Engine::Application& app);
  // Raises OnInstanceChanged when value differs from the instance.
  static void SetInstance(T* value);
  static void SetInstance(Engine::Application& app, T* value);
  static bool IsInstanced();
  static bool IsInstanced(Engine::Application& app);
  static Engine::Event<T*>& OnInstanceChanged();
  static Engine::Event<T*>& OnInstanceChanged(Engine::Application& app);
  // T's full name with "::" made "/" (see Utils::TypeAssetPath).
  static std::string AssetPath() { return Utils::TypeAssetPath<T>(); }

  // A destroyable singleton stays in its scene and goes with it.
  virtual bool Destroyable() const { return false; }

 protected:
  // Makes T known to SingletonWrapper in this application.
  SingletonBehaviour() { SingletonRegistry::Of(GetApplication()).template For<T>(); }

  void Awake() override;
  void OnDestroy() override;
  int WakeOrder() const override { return SingletonWakeOrder; }

 private:
  static T* FromTemplate(Engine::Application& app);
  static T* FromScratch(Engine::Application& app);
  static std::string Named(const char* suffix) { return std::string(Utils::ShortTypeName<T>()) + suffix; }
};

template <class T>
T* SingletonBehaviour<T>::Instance() {
  Engine::Application* app = Engine::Application::Current();
  return app != nullptr ? Instance(*app) : nullptr;
}

template <class T>
T* SingletonBehaviour<T>::Instance(Engine::Application& app) {
  SingletonRegistry& registry = SingletonRegistry::Of(app);
  if (T* live = registry.template LiveInstance<T>()) return live;
  T* found = nullptr;
  for (T* candidate : app.Scenes().template FindObjectsOfType<T>(true)) {
    if (!candidate->IsDestroyed()) {
      found = candidate;
      break;
    }
  }
  if (found == nullptr && !registry.IsApplicationQuit()) found = FromTemplate(app);
  if (found == nullptr && !registry.IsApplicationQuit()) found = FromScratch(app);
  if (found == nullptr) {
    app.GetLogger().LogError(Named(" cannot be instanced."));
    return nullptr;
  }
  found->SetName(std::string(Utils::ShortTypeName<T>()));
  SetInstance(app, found);
  return registry.template LiveInstance<T>();
}

template <class T>
T* SingletonBehaviour<T>::FromTemplate(Engine::Application& app) {
  const std::string path = AssetPath();
  if (!Engine::SceneManager::IsValidContentName(path)) return nullptr;
  // Most singletons have no template; only one that exists is worth an error when it fails.
  std::error_code error;
  if (!std::filesystem::is_regular_file(app.ContentPath() / "templates" / (path + ".json"), error)) return nullptr;
  Engine::GameObject* made = app.Scenes().Instantiate(path);
  if (made == nullptr) return nullptr;
  T* component = made->GetComponent<T>();
  if (component == nullptr) component = made->GetComponentInChildren<T>(true);
  if (component == nullptr) {
    Engine::Object::Destroy(made);
    return nullptr;
  }
  app.GetLogger().Log(Named(" instanced from resource."), component);
  return component;
}

template <class T>
T* SingletonBehaviour<T>::FromScratch(Engine::Application& app) {
  if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
    return nullptr;
  } else {
    Engine::GameObject& object = app.Scenes().CreateGameObject(std::string(Utils::ShortTypeName<T>()));
    T& component = object.AddComponent<T>();
    app.GetLogger().Log(Named(" instanced from scratch."), &component);
    return &component;
  }
}

template <class T>
void SingletonBehaviour<T>::SetInstance(T* value) {
  SetInstance(value != nullptr ? value->GetApplication() : Utils::CurrentApplication("SingletonBehaviour::SetInstance"),
              value);
}

template <class T>
void SingletonBehaviour<T>::SetInstance(Engine::Application& app, T* value) {
  SingletonRegistry::Of(app).template Assign<T>(value);
}

template <class T>
bool SingletonBehaviour<T>::IsInstanced() {
  Engine::Application* app = Engine::Application::Current();
  return app != nullptr && IsInstanced(*app);
}

template <class T>
bool SingletonBehaviour<T>::IsInstanced(Engine::Application& app) {
  return SingletonRegistry::Of(app).template LiveInstance<T>() != nullptr;
}

template <class T>
Engine::Event<T*>& SingletonBehaviour<T>::OnInstanceChanged() {
  return OnInstanceChanged(Utils::CurrentApplication("SingletonBehaviour::OnInstanceChanged"));
}

template <class T>
Engine::Event<T*>& SingletonBehaviour<T>::OnInstanceChanged(Engine::Application& app) {
  return SingletonRegistry::Of(app).template Changed<T>();
}

template <class T>
void SingletonBehaviour<T>::Awake() {
  Engine::Application& app = GetApplication();
  SingletonRegistry& registry = SingletonRegistry::Of(app);
  // Known by its own type too, for SingletonWrapper.
  registry.AddName(std::type_index(typeid(*this)), registry.template For<T>());
  T* self = static_cast<T*>(this);
  T* current = registry.template LiveInstance<T>();
  if (current != nullptr && current != self) {
    app.GetLogger().LogWarning(Named(" instance duplication."), this);
    Engine::Object::Destroy(&GetGameObject());
    return;
  }
  if (current == nullptr) SetInstance(app, self);
  if (!Destroyable()) {
    GetTransform().SetParent(nullptr);
    Engine::Object::DontDestroyOnLoad(&GetGameObject());
  }
}

template <class T>
void SingletonBehaviour<T>::OnDestroy() {
  Engine::Application& app = GetApplication();
  // By id: the stored Ref already reads empty while this is destroyed.
  if (SingletonRegistry::Of(app).template For<T>().Instance.Id() == GetId()) SetInstance(app, nullptr);
}

}  // namespace Quillfern::Helpers::Singletons
