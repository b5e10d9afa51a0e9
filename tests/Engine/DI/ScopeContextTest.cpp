/*
 * Runs scope contexts inside a real Application, with scenes and a template written as JSON to a
 * temporary directory. A root context added by hand supplies Settings, and a location context
 * created by loading a scene builds a scope on top of it. That scope's Ticker writes each
 * lifecycle call to a journal reached through a namespace-level pointer, which the fixture sets
 * before any scene is loaded. The tests follow one location from load through frames to unload,
 * and one whose scope cannot be built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ScopeContextTests {

using Engine::DI::ContainerBuilder;
using Engine::DI::Resolver;
using Journal = std::vector<std::string>;

// Points at the entries of the running fixture. It is null again before the fixture's app is
// destroyed, and Dispose writes through it, so a test should unload its location before it ends.
Journal* journal = nullptr;

// The default differs from the 7 set in the test, so "tick 7" proves that the root's own object
// was used and not a fresh one.
struct Settings {
  int Speed = 3;
};

class Ticker : public Engine::DI::IStartable, public Engine::DI::ITickable, public Engine::DI::IDisposable {
 public:
  // Throws when no scope in the chain offers Settings; the test without a root relies on this.
  explicit Ticker(Resolver& resolver) : settings(resolver.Resolve<Settings>()) {}
  void Start() override { journal->push_back("start"); }
  void Tick() override { journal->push_back("tick " + std::to_string(settings.Speed)); }
  void Dispose() override { journal->push_back("dispose"); }

 private:
  Settings& settings;
};

class Hidden : public Engine::Component {};
class Spawned : public Engine::Component {};

class RootContext : public Engine::DI::ScopeContext {
 public:
  // Marks the context that FindRoot returns and that stays when another scene is loaded;
  // LocationContext keeps the default.
  bool IsRoot() const override { return true; }
  Settings settings;

 protected:
  // Registers the member itself, so a change to settings after this call is still seen by services
  // that resolve it.
  void Configure(ContainerBuilder& builder) override { builder.RegisterInstance(settings).AsSelf(); }
};

class LocationContext : public Engine::DI::ScopeContext {
 protected:
  void Configure(ContainerBuilder& builder) override {
    builder.Register<Ticker>().AsImplementedInterfaces().AsSelf();
    Engine::DI::RegisterComponentInHierarchy<Hidden>(builder, GetApplication().Scenes());
    Engine::DI::RegisterComponentInNewTemplate<Spawned>(builder, GetApplication().Scenes(), "Spawner");
    // Creates the ticker while the scope is being built, so missing Settings show up there.
    builder.RegisterBuildCallback([](Resolver& resolver) { resolver.Resolve<Ticker>(); });
  }
};

class ScopeContexts : public testing::Test {
 protected:
  // The app needs the directory's path, so content must be declared before it; the directory then
  // also outlives the app.
  ScopeContexts() : app(TestSupport::SettingsFor(content.Path())) {
    journal = &entries;
    content.Write("scenes/Location.json", R"({"objects": [{"name": "Scope", "components": [{"type": "LocationContext"}]},
                                                          {"name": "Secret", "active": false, "components": [{"type": "Hidden"}]}]})");
    content.Write("scenes/Other.json", R"({"objects": []})");
    content.Write("templates/Spawner.json", R"({"name": "Spawner", "components": [{"type": "Spawned"}]})");
    // These names have to match the "type" strings in the JSON above, which is how loading finds
    // the classes.
    auto& registry = app.Components();
    registry.Register<LocationContext>("LocationContext");
    registry.Register<Hidden>("Hidden");
    registry.Register<Spawned>("Spawned");
  }
  ~ScopeContexts() override { journal = nullptr; }

  TestSupport::TempDir content;
  Journal entries;
  Engine::Application app;
};

TEST_F(ScopeContexts, LocationScopeResolvesFromTheKeptRootAndTicksWithFrames) {
  auto& root = app.Scenes().CreateGameObject("Project").AddComponent<RootContext>();
  root.settings.Speed = 7;
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  ASSERT_NE(Engine::DI::ScopeContext::FindRoot(app.Scenes()), nullptr);  // survived the load

  auto* location = app.Scenes().FindObjectOfType<LocationContext>();
  ASSERT_NE(location, nullptr);
  ASSERT_NE(location->GetScope(), nullptr);
  Engine::DI::Scope& resolver = *location->GetScope();
  EXPECT_NE(resolver.TryResolve<Hidden>(), nullptr);  // found although its object is inactive
  EXPECT_EQ(app.Scenes().FindObjectOfType<Spawned>(), nullptr);  // not made before first resolve
  EXPECT_NE(resolver.TryResolve<Spawned>(), nullptr);
  // Exactly one: the resolve made a single object from the template.
  EXPECT_EQ(app.Scenes().FindObjectsOfType<Spawned>().size(), 1u);

  app.Step(1.0f / 60);
  app.Step(1.0f / 60);
  // Two frames give one start and two ticks, with the start ahead of the first tick.
  EXPECT_EQ(entries, (Journal{"start", "tick 7", "tick 7"}));

  // The next scene replaces the location: its services go, the root stays.
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Other").Loaded);
  EXPECT_EQ(entries.back(), "dispose");
  EXPECT_EQ(Engine::DI::ScopeContext::FindRoot(app.Scenes()), &root);
}

TEST_F(ScopeContexts, AScopeThatCannotBeBuiltIsLoggedAndTheSceneStillLoads) {
  // Without a root the ticker's Settings come from nowhere, so building fails in Awake.
  TestSupport::LogCapture log(app.GetLogger());
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  const auto exceptions = log.Texts(Engine::LogType::Exception);
  ASSERT_EQ(exceptions.size(), 1u);
  EXPECT_NE(exceptions[0].find("LocationContext.Awake"), std::string::npos) << exceptions[0];
  EXPECT_NE(exceptions[0].find("UnregisteredTypeError"), std::string::npos) << exceptions[0];
  // The component itself was still created by the load; only its scope is absent.
  EXPECT_EQ(app.Scenes().FindObjectOfType<LocationContext>()->GetScope(), nullptr);
  app.Step(1.0f / 60);  // a context without a scope ticks nothing
  // The ticker's constructor threw, so there was no object to start, tick or dispose.
  EXPECT_TRUE(entries.empty());
}

}  // namespace
