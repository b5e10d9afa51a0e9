#pragma once
// A configuration asset (tables, settings) with one instance per application, read from the
// content folder the first time it is asked for:
//
//   <content>/assets/<AssetPath>.json
//
// It is the one-asset-per-type case of the application's asset registry
// (Engine/Assets/AssetRegistry.h): the file is read there, as T unless it names a "$type" that
// is a T, and an AssetRef to the same path finds the same asset. Absent keys keep the type's
// defaults, unknown or bad ones are logged as warnings "<file>: <location>: <message>" and
// skipped; a malformed file is logged as a warning and not used. When it cannot be read the
// error "<T> cannot be instanced." is logged and Instance is empty. While the application is
// quitting nothing is read.
//
//   class Balance : public SingletonAsset<Balance> {
//    public:
//     int startCoins = 100;
//     static constexpr auto Fields() { return std::tuple{Engine::Field("startCoins", &Balance::startCoins)}; }
//   };
//   Balance::Instance()->startCoins;   // from assets/Game/Balance.json for Game::Balance
//
// An asset read here belongs to the application and lives while it is the instance. Statics
// are per application, as for SingletonBehaviour.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "Engine/Application.h"
#include "Engine/Assets/Asset.h"
#include "Engine/Assets/AssetRegistry.h"
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Singletons {

namespace Detail {

// Reads T's asset through the registry; null (with a warning when the file is unusable) when
// it cannot be read.
Engine::Asset* LoadAsset(Engine::Application& app, const std::string& path,
                         const Engine::AssetRegistry::Type* implied);
void ReportWrongType(Engine::Application& app, const Engine::Asset& asset, std::string_view wanted);

}  // namespace Detail

template <class T>
class SingletonAsset : public Engine::Asset {
 public:
  using SingletonType = T;

  std::string_view TypeName() const override { return Utils::ShortTypeName(typeid(*this)); }

  // Null without a current application.
  static T* Instance();
  static T* Instance(Engine::Application& app);
  // Does not take ownership: value must outlive its time as the instance.
  static void SetInstance(T* value);
  static void SetInstance(Engine::Application& app, T* value);
  // Hands the asset to its application.
  static void SetInstance(std::unique_ptr<T> value);
  static bool IsInstanced();
  static bool IsInstanced(Engine::Application& app);
  static Engine::Event<T*>& OnInstanceChanged();
  static Engine::Event<T*>& OnInstanceChanged(Engine::Application& app);
  static std::string AssetPath() { return Utils::TypeAssetPath<T>(); }

 protected:
  SingletonAsset() { Enter(); }
  explicit SingletonAsset(Engine::Application& app) : Asset(app) { Enter(); }

 private:
  void Enter() {
    SetName(std::string(Utils::ShortTypeName<T>()));
    SingletonRegistry::Of(GetApplication()).template For<T>();
  }
  static T* Load(Engine::Application& app);
};

template <class T>
T* SingletonAsset<T>::Instance() {
  Engine::Application* app = Engine::Application::Current();
  return app != nullptr ? Instance(*app) : nullptr;
}

template <class T>
T* SingletonAsset<T>::Instance(Engine::Application& app) {
  SingletonRegistry& registry = SingletonRegistry::Of(app);
  if (T* live = registry.template LiveInstance<T>()) return live;
  if (registry.IsApplicationQuit()) return nullptr;
  if (T* loaded = Load(app)) return loaded;
  app.GetLogger().LogError(std::string(Utils::ShortTypeName<T>()) + " cannot be instanced.");
  return nullptr;
}

template <class T>
T* SingletonAsset<T>::Load(Engine::Application& app) {
  Engine::AssetRegistry& assets = app.Assets();
  Engine::Asset* loaded = Detail::LoadAsset(app, AssetPath(), assets.template Implied<T>());
  if (loaded == nullptr) return nullptr;
  T* result = dynamic_cast<T*>(loaded);
  if (result == nullptr) {
    Detail::ReportWrongType(app, *loaded, Utils::ShortTypeName<T>());
    return nullptr;
  }
  // The instance owns what the registry read, so a replaced one is freed (see SetInstance).
  std::unique_ptr<Engine::Asset> owned = assets.Release(*result);
  SingletonRegistry::Of(app).template Assign<T>(result, std::move(owned));
  return result;
}

template <class T>
void SingletonAsset<T>::SetInstance(T* value) {
  SetInstance(value != nullptr ? value->GetApplication() : Utils::CurrentApplication("SingletonAsset::SetInstance"),
              value);
}

template <class T>
void SingletonAsset<T>::SetInstance(Engine::Application& app, T* value) {
  SingletonRegistry::Of(app).template Assign<T>(value);
}

template <class T>
void SingletonAsset<T>::SetInstance(std::unique_ptr<T> value) {
  if (value == nullptr) {
    SetInstance(static_cast<T*>(nullptr));
    return;
  }
  T* raw = value.get();
  SingletonRegistry::Of(raw->GetApplication()).template Assign<T>(raw, std::move(value));
}

template <class T>
bool SingletonAsset<T>::IsInstanced() {
  Engine::Application* app = Engine::Application::Current();
  return app != nullptr && IsInstanced(*app);
}

template <class T>
bool SingletonAsset<T>::IsInstanced(Engine::Application& app) {
  return SingletonRegistry::Of(app).template LiveInstance<T>() != nullptr;
}

template <class T>
Engine::Event<T*>& SingletonAsset<T>::OnInstanceChanged() {
  return OnInstanceChanged(Utils::CurrentApplication("SingletonAsset::OnInstanceChanged"));
}

template <class T>
Engine::Event<T*>& SingletonAsset<T>::OnInstanceChanged(Engine::Application& app) {
  return SingletonRegistry::Of(app).template Changed<T>();
}

}  // namespace Quillfern::Helpers::Singletons
