/*
 * Checks how components receive their services from the scope of the scene they are in, through
 * loading, creation at run time and unloading. Components and services write to one journal
 * through Note, so injections, life-cycle calls and entry points form a single sequence. The
 * fixture writes small JSON scenes and templates to a temporary directory, registers the component
 * types under the names that JSON uses, and runs an Application on it. Tests load a scene, advance
 * frames with Step and compare what Take returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Application.h"
#include "Engine/DI/EntryPoints.h"
#include "Engine/DI/ScopeContext.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Scopes and scene components together: who gets injected, when, and in which order the
// scope's entry points run against the components' life-cycle calls.
namespace SceneInjectionTests {

using Engine::DI::ContainerBuilder;
using Engine::DI::Resolver;
using Journal = std::vector<std::string>;

// Global because the registry creates components by type name and has no way to hand them a
// journal. It points at the fixture's entries during a test; while it is null, notes are dropped.
Journal* journal = nullptr;
void Note(std::string line) {
  if (journal != nullptr) journal->push_back(std::move(line));
}

struct Settings {
  std::string Language = "en";
};

// Both a service that components resolve and an entry point of the scope, so the journal shows
// when the scope makes, initialises, starts and disposes it.
class Wallet : public Engine::DI::IInitializable, public Engine::DI::IStartable, public Engine::DI::IDisposable {
 public:
  Wallet() { Note("Wallet.new"); }
  void Initialize() override { Note("Wallet.Initialize"); }
  void Start() override { Note("Wallet.Start"); }
  void Dispose() override { Note("Wallet.Dispose"); }
};

// Logs its calls as "<object>.<call>".
class Journaled : public Engine::Component {
 protected:
  // The name is read when the call happens, so renaming an object affects only later lines.
  void Awake() override { Note(GetName() + ".Awake"); }
  void Start() override { Note(GetName() + ".Start"); }
  void OnDisable() override { Note(GetName() + ".OnDisable"); }
  void OnDestroy() override { Note(GetName() + ".OnDestroy"); }
};

// Registered in the scope, with a named value.
class Hud : public Journaled {
 public:
  void Inject(Resolver& resolver) {
    // Resolving the wallet creates it if nobody has yet, which is why "Wallet.new" comes ahead of
    // "Hud.Inject" on loading.
    wallet = &resolver.Resolve<Wallet>();
    // Available only because Hud is registered with this parameter; otherwise this throws.
    title = resolver.Parameter<std::string>("title");
    Note(GetName() + ".Inject " + title);
  }
  Wallet* wallet = nullptr;
  std::string title;
};

// Not registered anywhere: filled because it asks to be.
class CoinView : public Journaled {
 public:
  void Construct(Resolver& resolver) { wallet = &resolver.Resolve<Wallet>(); }
  void Inject(Resolver&) { Note(GetName() + ".Inject"); }
  Wallet* wallet = nullptr;
  Engine::Ref<Engine::GameObject> hud;
  // Ties the member to the "hud" key that templates/Coin.json sets.
  static constexpr auto Fields() { return std::tuple{Engine::Field("hud", &CoinView::hud)}; }

 protected:
  // Logs a different line when the wallet is missing, so waking before injection breaks every
  // journal comparison that includes the view.
  void Awake() override { Note(GetName() + (wallet != nullptr ? ".Awake" : ".Awake without wallet")); }
};

// Asks for nothing.
class Clock : public Journaled {};

// Made from a template when first resolved, with a named value.
class Banner : public Journaled {
 public:
  void Inject(Resolver& resolver) { Note(GetName() + ".Inject " + resolver.Parameter<std::string>("text")); }
};

class MenuView : public Journaled {
 public:
  // Only RootContext registers Settings, so this throws when no root scope exists.
  void Inject(Resolver& resolver) { settings = &resolver.Resolve<Settings>(); }
  Settings* settings = nullptr;
};

class RootContext : public Engine::DI::ScopeContext {
 public:
  bool IsRoot() const override { return true; }
  Settings settings;

 protected:
  // Registered by reference, so components see this very member, including changes made to it
  // later.
  void Configure(ContainerBuilder& builder) override { builder.RegisterInstance(settings).AsSelf(); }
};

class LocationContext : public Engine::DI::ScopeContext {
 protected:
  void Awake() override {
    // Noted ahead of the base call, so whatever that call logs follows this line.
    Note("Scope.Awake");
    ScopeContext::Awake();
  }
  void Start() override {
    Note("Scope.Start");
    ScopeContext::Start();
  }
  void OnDestroy() override {
    Note("Scope.OnDestroy");
    ScopeContext::OnDestroy();
  }
  void Configure(ContainerBuilder& builder) override {
    // AsSelf lets components resolve Wallet by class; the interfaces make the scope call
    // Initialize, Start and Dispose.
    builder.Register<Wallet>().AsImplementedInterfaces().AsSelf();
    Engine::DI::RegisterComponentInHierarchy<Hud>(builder, GetApplication().Scenes()).WithParameter("title", "Coins");
    // Nothing is instantiated at this point: no Banner line appears in the journal until a test
    // resolves it.
    Engine::DI::RegisterComponentInNewTemplate<Banner>(builder, GetApplication().Scenes(), "Banner")
        .WithParameter("text", "Hi");
    // What building instantiates wakes after the scope is complete, and starts after it.
    builder.RegisterBuildCallback([this](Resolver&) { GetApplication().Scenes().Instantiate("Flag"); });
  }
};

class SceneInjection : public testing::Test {
 protected:
  SceneInjection() : app(TestSupport::SettingsFor(content.Path())) {
    // Set before any scene is loaded, so no call is missed.
    journal = &entries;
    // The scope is the last root: it wakes first all the same.
    content.Write("scenes/Location.json", R"({"objects": [
      {"name": "Clock", "components": [{"type": "Clock"}]},
      {"name": "Hud", "components": [{"type": "Hud"}],
       "children": [{"name": "Coins", "components": [{"type": "CoinView"}]},
                    {"name": "Spare", "active": false, "components": [{"type": "CoinView"}]}]},
      {"name": "Scope", "components": [{"type": "LocationContext"}]}]})");
    // "/Hud" names an object of the scene the instance lands in.
    content.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "CoinView", "hud": "/Hud"}]})");
    content.Write("templates/Flag.json", R"({"name": "Flag", "components": [{"type": "CoinView"}]})");
    content.Write("templates/Banner.json", R"({"name": "Banner", "components": [{"type": "Banner"}]})");
    content.Write("scenes/Menu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "MenuView"}]}]})");
    content.Write("scenes/Empty.json", R"({"objects": []})");
    auto& registry = app.Components();
    // These names must match the "type" values in the JSON above. RootContext needs no name, as
    // its test adds it from code.
    registry.Register<LocationContext>("LocationContext");
    registry.Register<Hud>("Hud");
    registry.Register<CoinView>("CoinView");
    registry.Register<Clock>("Clock");
    registry.Register<MenuView>("MenuView");
    registry.Register<Banner>("Banner");
  }
  // Runs before the members are destroyed, so calls made while the application shuts down are
  // dropped instead of recorded.
  ~SceneInjection() override { journal = nullptr; }

  Journal Take() { return std::exchange(entries, {}); }

  // The order matters: app is constructed from this directory's path, so it is declared after it,
  // and it is destroyed first, while the directory and the entries still exist.
  TestSupport::TempDir content;
  Journal entries;
  Engine::Application app;
};

TEST_F(SceneInjection, TheScopeWakesFirstInjectsEveryComponentAndStartsBeforeTheScene) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  // Hud is a registered component and is injected before Wallet.Initialize; the unregistered views
  // follow in hierarchy order. "Coins" in "Hud.Inject Coins" is the title parameter, not the child
  // object. Flag, made by the build callback, is injected next and wakes ahead of the scene's own
  // objects.
  EXPECT_EQ(Take(), (Journal{"Scope.Awake", "Wallet.new", "Hud.Inject Coins", "Wallet.Initialize", "Coins.Inject",
                             "Spare.Inject", "Flag.Inject", "Flag.Awake", "Clock.Awake", "Hud.Awake", "Coins.Awake"}));
  // The inactive view was filled with the rest, although it has not woken.
  auto* spare = app.Scenes().Find("Hud/Spare")->GetComponent<CoinView>();
  EXPECT_NE(spare->wallet, nullptr);

  app.Step(1.0f / 60);
  // The scope and its entry points start before the components do. Spare is inactive, so it has no
  // Start line.
  EXPECT_EQ(Take(),
            (Journal{"Scope.Start", "Wallet.Start", "Flag.Start", "Clock.Start", "Hud.Start", "Coins.Start"}));
}

TEST_F(SceneInjection, ObjectsMadeAtRunTimeAreInjectedBeforeTheyWake) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  app.Step(1.0f / 60);
  Take();
  Engine::GameObject& hud = *app.Scenes().Find("Hud");

  Engine::GameObject* coin = app.Scenes().Instantiate("Coin", &hud.GetTransform());
  ASSERT_NE(coin, nullptr);
  // The template's "/Hud" has been looked up in the loaded scene.
  EXPECT_EQ(coin->GetComponent<CoinView>()->hud.Get(), &hud);
  // The copy is injected and woken inside this call, still named "Coin". SetName comes too late to
  // change those lines, hence the two equal pairs below.
  Engine::GameObject* copy = Engine::Object::Instantiate(*coin);
  ASSERT_NE(copy, nullptr);
  copy->SetName("Copy");
  Engine::GameObject& added = app.Scenes().CreateGameObject("Added");
  // Adding a component to a live object injects and wakes it straight away.
  added.AddComponent<CoinView>();
  EXPECT_EQ(Take(), (Journal{"Coin.Inject", "Coin.Awake", "Coin.Inject", "Coin.Awake", "Added.Inject", "Added.Awake"}));
  EXPECT_EQ(copy->GetComponent<CoinView>()->hud.Get(), &hud);  // outside the copy: kept

  // A template registration resolved late injects its component itself, with its named value.
  TestSupport::LogCapture log(app.GetLogger());
  app.Scenes().FindObjectOfType<LocationContext>()->GetScope()->Resolve<Banner>();
  // One Inject line only: landing in the scene does not inject the banner a second time.
  EXPECT_EQ(Take(), (Journal{"Banner.Inject Hi", "Banner.Awake"}));
  EXPECT_TRUE(log.Texts(Engine::LogType::Exception).empty());
}

// An instance its maker injects from a scope of its own (a modal's) is left alone by the
// scope of the scene it lands in.
TEST_F(SceneInjection, AnInstancePreparedFromAnotherScopeIsNotInjectedAgain) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  app.Step(1.0f / 60);
  Take();
  Engine::DI::Scope* location = app.Scenes().FindObjectOfType<LocationContext>()->GetScope();
  ContainerBuilder builder;
  // Exposed as itself only, so this wallet is no entry point and logs no Initialize.
  builder.Register<Wallet>().AsSelf();
  // A child of the location's scope, whose own Wallet registration hides the parent's.
  std::unique_ptr<Engine::DI::Scope> own = builder.Build(*location);
  // The function passed in runs on the new instance before it wakes.
  Engine::GameObject* flag = app.Scenes().Instantiate("Flag", nullptr, [&](Engine::GameObject& instance) {
    Note("prepare");
    Engine::Scene::InjectHierarchy(instance, *own);
  });
  ASSERT_NE(flag, nullptr);
  // "Wallet.new" follows "prepare" because the child's wallet is made when the view first asks for
  // it.
  EXPECT_EQ(Take(), (Journal{"prepare", "Wallet.new", "Flag.Inject", "Flag.Awake"}));
  EXPECT_EQ(flag->GetComponent<CoinView>()->wallet, &own->Resolve<Wallet>());
  EXPECT_NE(flag->GetComponent<CoinView>()->wallet, &location->Resolve<Wallet>());
  // The flag's view points at a wallet that own holds, so the flag is destroyed and a frame is run
  // before that scope is disposed.
  Engine::Object::Destroy(flag);
  app.Step(1.0f / 60);
  own->Dispose();
}

TEST_F(SceneInjection, UnloadDisablesEverythingThenDestroysEverythingThenDisposesTheScope) {
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Location").Loaded);
  app.Step(1.0f / 60);
  Take();
  // Loading another scene unloads the current one.
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Empty").Loaded);
  // Spare is absent because it never woke, and the scope logs no OnDisable because LocationContext
  // does not override it. The wallet is disposed after the last OnDestroy, so components can still
  // use their services there.
  EXPECT_EQ(Take(), (Journal{"Clock.OnDisable", "Hud.OnDisable", "Coins.OnDisable", "Flag.OnDisable", "Clock.OnDestroy",
                             "Hud.OnDestroy", "Coins.OnDestroy", "Scope.OnDestroy", "Flag.OnDestroy",
                             "Wallet.Dispose"}));
}

TEST_F(SceneInjection, ScenesWithoutAScopeAndKeptObjectsUseTheRootScope) {
  auto& root = app.Scenes().CreateGameObject("Project").AddComponent<RootContext>();
  // Differs from the default "en", so reading "de" through a view shows that it reached this
  // instance and not a fresh Settings.
  root.settings.Language = "de";
  auto& kept = root.GetGameObject().CreateChild("Kept").AddComponent<MenuView>();
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Menu").Loaded);
  auto* menu = app.Scenes().FindObjectOfType<MenuView>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->settings, nullptr);
  EXPECT_EQ(menu->settings->Language, "de");
  // Compares addresses: the view made before the load is still alive and uses the root's own
  // member.
  EXPECT_EQ(kept.settings, &root.settings);
}

TEST_F(SceneInjection, AnInjectionThatFailsIsLoggedAndTheOthersStillHappen) {
  // Created before the load, so that it catches what loading logs.
  TestSupport::LogCapture log(app.GetLogger());
  // No root: the view's Settings come from nowhere, the location's own services still work.
  content.Write("scenes/Broken.json", R"({"objects": [
      {"name": "Scope", "components": [{"type": "LocationContext"}]},
      {"name": "Hud", "components": [{"type": "Hud"}], "children": [{"name": "Menu", "components": [{"type": "MenuView"}]}]},
      {"name": "Coins", "components": [{"type": "CoinView"}]}]})");
  // A failed injection does not make the load itself fail.
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Broken").Loaded);
  const auto exceptions = log.Texts(Engine::LogType::Exception);
  // Exactly one entry: MenuView fails once, and the components around it add no errors of their
  // own.
  ASSERT_EQ(exceptions.size(), 1u);
  // The message has to name both the component and the kind of error; the streamed text shows the
  // whole entry if it does not.
  EXPECT_NE(exceptions[0].find("MenuView"), std::string::npos) << exceptions[0];
  EXPECT_NE(exceptions[0].find("UnregisteredTypeError"), std::string::npos) << exceptions[0];
  EXPECT_NE(app.Scenes().FindObjectOfType<CoinView>()->wallet, nullptr);
}

}  // namespace
