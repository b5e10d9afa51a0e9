#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Core/Event.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// A view that unsubscribes from a location service when it goes away must find the service
// still alive, whichever root of the scene it sits under. Under ASan a disposed-too-early
// scope shows up here as a use after free.
namespace SceneTeardownTests {

using Engine::DI::ContainerBuilder;
using Engine::DI::Resolver;

std::vector<std::string>* journal = nullptr;

class Wallet : public Engine::DI::IDisposable {
 public:
  ~Wallet() override { journal->push_back("~Wallet"); }
  void Dispose() override { journal->push_back("Wallet.Dispose"); }
  Engine::Event<int> OnCoins;
  std::vector<int> Listeners;  // heap memory, so a freed wallet is noticed when touched
};

// Disposable too: the scope must leave it alone, as the scene owns it and has freed it by the
// time the scope is disposed.
class CoinView : public Engine::Component, public Engine::DI::IDisposable {
 public:
  void Inject(Resolver& resolver) { wallet = &resolver.Resolve<Wallet>(); }
  void Dispose() override { journal->push_back("CoinView.Dispose"); }

 protected:
  void OnEnable() override {
    wallet->OnCoins.Add(this, &CoinView::Show);
    wallet->Listeners.push_back(1);
  }
  void OnDisable() override {
    journal->push_back("CoinView.OnDisable");
    wallet->OnCoins.Remove(this, &CoinView::Show);
    wallet->Listeners.pop_back();
  }
  void OnDestroy() override {
    journal->push_back("CoinView.OnDestroy");
    wallet->Listeners.clear();
  }

 private:
  void Show(int) {}
  Wallet* wallet = nullptr;
};

class LocationContext : public Engine::DI::ScopeContext {
 protected:
  void Configure(ContainerBuilder& builder) override {
    builder.Register<Wallet>().AsImplementedInterfaces().AsSelf();
    Engine::DI::RegisterComponentInHierarchy<CoinView>(builder, GetApplication().Scenes()).AsImplementedInterfaces().AsSelf();
  }
  void OnDisable() override { journal->push_back("LocationContext.OnDisable"); }
  void OnDestroy() override {
    journal->push_back("LocationContext.OnDestroy");
    ScopeContext::OnDestroy();
  }
};

class SceneTeardown : public testing::Test {
 protected:
  SceneTeardown() : app(TestSupport::SettingsFor(content.Path())) {
    journal = &entries;
    // The scope is the first root, the view a later one: the order that used to free the
    // wallet before the view let go of it.
    content.Write("scenes/Location.json", R"({"objects": [
      {"name": "Scope", "components": [{"type": "LocationContext"}]},
      {"name": "Hud", "children": [{"name": "Coins", "components": [{"type": "CoinView"}]}]}]})");
    content.Write("scenes/Other.json", R"({"objects": []})");
    app.Components().Register<LocationContext>("LocationContext");
    app.Components().Register<CoinView>("CoinView");
  }
  ~SceneTeardown() override { journal = nullptr; }

  TestSupport::TempDir content;
  std::vector<std::string> entries;
  Engine::Application app;
};

TEST_F(SceneTeardown, UnloadDisablesAndDestroysEveryObjectBeforeTheScopeIsDisposed) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  app.Step(1.0f / 60);
  entries.clear();

  ASSERT_TRUE(app.Scenes().LoadSceneNow("Other").Loaded);
  EXPECT_EQ(entries, (std::vector<std::string>{"LocationContext.OnDisable", "CoinView.OnDisable",
                                               "LocationContext.OnDestroy", "CoinView.OnDestroy", "Wallet.Dispose",
                                               "~Wallet"}));
}

}  // namespace
