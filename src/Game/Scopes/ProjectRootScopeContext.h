#pragma once
// The application's scope: lives for the whole run (the root context is kept across scene
// loads) and is the parent of every location scope, so location objects receive application
// objects.
//
// Building it registers, in this order:
//  1. the storage, made from its shipped settings (data/settings/Storage.json and the
//     environment), owned by the scope;
//  2. every entry of infos, in list order, as its concrete type and the interfaces it declares
//     (Asset::ExposeInterfaces). A missing entry is the warning "Missing info
//     in root scope context." (tag DI) and the entries after it are still registered;
//  3. the application services (RegisterServices: one line per service): TablesInitializer,
//     which calls Init on the balance tables, the modal stack
//     (ModalsController over CanvasModal, as IModalsController and itself, started as an entry
//     point), the analytics client (analytics.jsonl in the data folder) and AnalyticsController,
//     and the AudioController made from the audioController template, whose object is then kept
//     across scene loads; then the eager resolutions (the modal stack, then analytics), so those
//     services exist before the first frame. An empty audioController is the warning "No
//     audioController template in root scope context: the game is silent." (tag DI), and a
//     template that makes no AudioController an error: the game starts without sound either way.

#include <string>
#include <tuple>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Assets/AssetRef.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Reflection/Fields.h"

namespace Game::Scopes {

class ProjectRootScopeContext : public Engine::DI::ScopeContext {
 public:
  bool IsRoot() const override { return true; }

  const std::vector<Engine::AssetRef<Engine::Asset>>& Infos() const { return infos; }
  void SetInfos(std::vector<Engine::AssetRef<Engine::Asset>> value) { infos = std::move(value); }

  const std::string& AudioControllerTemplate() const { return audioController; }
  void SetAudioControllerTemplate(std::string value) { audioController = std::move(value); }

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("infos", &ProjectRootScopeContext::infos),
                      Engine::Field("audioController", &ProjectRootScopeContext::audioController)};
  }

  // The services every scene may use, in resolution order; the one place to add one.
  void RegisterServices(Engine::DI::ContainerBuilder& builder);

 protected:
  void Configure(Engine::DI::ContainerBuilder& builder) override;

 private:
  void RegisterStorage(Engine::DI::ContainerBuilder& builder);
  void RegisterInfos(Engine::DI::ContainerBuilder& builder);
  void KeepAudioController(Engine::DI::Resolver& resolver);

  std::vector<Engine::AssetRef<Engine::Asset>> infos;
  // The template the audio controller is made from ("Audio/AudioController").
  std::string audioController;
};

}  // namespace Game::Scopes
