#pragma once
// A configuration asset (tables, settings) with one instance per application, read from the
// content folder the first time it is asked for:
//
//   <content>/assets/<AssetPath>.json
//
// holds a JSON object of the type's Fields() (Engine/Reflection/Fields.h), read as component
// fields are in scene files: absent keys keep the type's defaults, unknown or bad ones are
// logged as warnings "<file>: <location>: <message>" and skipped; a malformed file is logged
// as a warning and not used. When it cannot be read the error "<T> cannot be instanced." is
// logged and Instance is empty. While the application is quitting nothing is read.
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
#include "Engine/Object/Object.h"
#include "Engine/Serialization/FieldJson.h"
#include "Quillfern/Helpers/Singletons/SingletonRegistry.h"
#include "Quillfern/Helpers/Utils/CurrentApplication.h"
#include "Quillfern/Helpers/Utils/TypeNames.h"

namespace Quillfern::Helpers::Singletons {

namespace Detail {

// The application an asset being read belongs to; the thread's current one otherwise.
Engine::Application& AssetApplication();

class AssetConstructionScope {
 public:
  explicit AssetConstructionScope(Engine::Application& app);
  ~AssetConstructionScope();
  AssetConstructionScope(const AssetConstructionScope&) = delete;
  AssetConstructionScope& operator=(const AssetConstructionScope&) = delete;

 private:
  Engine::Application* outer;
};

// Parses <content>/assets/<path>.json; false when it is missing or malformed (logged).
bool ReadAssetDocument(Engine::Application& app, const std::string& path, Engine::Json& document, std::string& file);
void ReportAssetProblems(Engine::Application& app, const std::string& file,
                         const std::vector<Engine::JsonProblem>& problems);

}  // namespace Detail

template <class T>
class SingletonAsset : public Engine::Object {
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
  SingletonAsset() : SingletonAsset(Detail::AssetApplication()) {}
  explicit SingletonAsset(Engine::Application& app) : Object(app, std::string(Utils::ShortTypeName<T>())) {
    SingletonRegistry::Of(app).template For<T>();
  }

 private:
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
  Engine::Json document;
  std::string file;
  if (!Detail::ReadAssetDocument(app, AssetPath(), document, file)) return nullptr;
  std::unique_ptr<T> asset;
  {
    const Detail::AssetConstructionScope scope(app);
    asset = std::make_unique<T>();
  }
  Engine::JsonReadContext context;
  Engine::ReadFields(document, *asset, context, {}, Utils::ShortTypeName<T>());
  Detail::ReportAssetProblems(app, file, context.Problems());
  T* result = asset.get();
  SingletonRegistry::Of(app).template Assign<T>(result, std::move(asset));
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
