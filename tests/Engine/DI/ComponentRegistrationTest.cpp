/*
 * Checks how a dependency container treats components that live in a scene. The container builder
 * takes existing objects, lookup functions or template factories, and the built scope injects them
 * by calling their Inject with a resolver. Services and components write their steps into a shared
 * journal, so most tests compare one exact sequence of construction, injection, callbacks and
 * destruction. A fake scene owns the components, which lets the tests tell the scene's ownership
 * from the scope's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/ContainerBuilder.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ComponentRegistrationTests {

using namespace Engine::DI;

struct Journal {
  std::vector<std::string> Lines;
};

class Wallet {
 public:
  // The journal is kept by reference because the destructor writes to it, so it must outlive the
  // wallet.
  explicit Wallet(Resolver& resolver) : journal(resolver.Resolve<Journal>()) { journal.Lines.push_back("Wallet"); }
  ~Wallet() { journal.Lines.push_back("~Wallet"); }
  int Coins = 5;

 private:
  Journal& journal;
};

// Scene components: made by the scene, given their services by injection.
class CoinPanel {
 public:
  // The wallet is resolved first, so a wallet made on this demand is logged before the panel's own
  // line. The label comes from the parameter given at registration.
  void Inject(Resolver& resolver) {
    wallet = &resolver.Resolve<Wallet>();
    label = resolver.Parameter<std::string>("label");
    resolver.Resolve<Journal>().Lines.push_back("CoinPanel injected");
  }
  Wallet* wallet = nullptr;
  std::string label;
};

class Hud {
 public:
  void Inject(Resolver& resolver) { panel = &resolver.Resolve<CoinPanel>(); }
  CoinPanel* panel = nullptr;
};

class AudioPlayer {
 public:
  explicit AudioPlayer(Journal& log) : journal(log) { journal.Lines.push_back("AudioPlayer made"); }
  ~AudioPlayer() { journal.Lines.push_back("~AudioPlayer"); }
  void Inject(Resolver& resolver) { wallet = resolver.TryResolve<Wallet>(); }
  Wallet* wallet = nullptr;

 private:
  Journal& journal;
};

// Stands in for the loaded scene: owns its components.
struct FakeScene {
  std::vector<std::unique_ptr<AudioPlayer>> Players;
  Hud TheHud;
  CoinPanel Panel;
};

class Components : public testing::Test {
 protected:
  Components() {
    builder.RegisterInstance(journal);
    builder.Register<Wallet>();
  }
  // Hands over the lines and leaves the journal empty, so a later check sees new lines only.
  std::vector<std::string> Take() { return std::exchange(journal.Lines, {}); }

  Journal journal;
  FakeScene scene;
  ContainerBuilder builder;
};

TEST_F(Components, SceneComponentsAreInjectedWhileBuildingBeforeCallbacks) {
  // The HUD comes first and needs the panel, which must already be injected when it gets it.
  builder.RegisterComponent(&scene.TheHud);
  builder.RegisterComponent(&scene.Panel).WithParameter("label", "Coins");
  builder.RegisterBuildCallback([this](Resolver&) {
    journal.Lines.push_back(scene.Panel.wallet != nullptr ? "callback: panel ready" : "callback: panel empty");
  });
  auto scope = builder.Build();
  // Injecting the HUD asks for the panel, and that request injects the panel on the spot. The
  // panel's line appears once, so its own turn does not inject it again.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Wallet", "CoinPanel injected", "callback: panel ready"}));
  EXPECT_EQ(scene.TheHud.panel, &scene.Panel);
  EXPECT_EQ(scene.Panel.label, "Coins");
  EXPECT_EQ(scene.Panel.wallet, &scope->Resolve<Wallet>());
  EXPECT_EQ(&scope->Resolve<CoinPanel>(), &scene.Panel);
}

// This callback runs before the panel has had its turn. Resolving the panel from inside it
// triggers the injection, which is why the wallet and panel lines fall between the callback's two.
TEST_F(Components, CallbackRegisteredFirstRunsFirstAndFindsComponentsInjected) {
  builder.RegisterBuildCallback([this](Resolver& r) {
    journal.Lines.push_back("callback");
    journal.Lines.push_back(r.Resolve<CoinPanel>().wallet != nullptr ? "panel ready" : "panel empty");
  });
  builder.RegisterComponent(&scene.Panel).WithParameter("label", "Coins");
  auto scope = builder.Build();
  EXPECT_EQ(Take(), (std::vector<std::string>{"callback", "Wallet", "CoinPanel injected", "panel ready"}));
}

// The lookup runs during Build, and its result is kept for later resolves.
TEST_F(Components, FoundComponentIsLookedUpOnceWhileBuilding) {
  int lookups = 0;
  builder.RegisterComponentInScene<Hud>([&]() -> Hud* {
    ++lookups;
    return &scene.TheHud;
  });
  builder.RegisterComponent(&scene.Panel).WithParameter("label", "");
  auto scope = builder.Build();
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(scene.TheHud.panel, &scene.Panel);
  EXPECT_EQ(&scope->Resolve<Hud>(), &scene.TheHud);
  EXPECT_EQ(lookups, 1);
}

TEST_F(Components, MissingSceneComponentFailsTheBuildAndUndoesIt) {
  // Eager makes a wallet during Build, so there is something to undo when the lookup then fails.
  builder.Register<Wallet>().Eager();
  builder.RegisterComponentInScene<Hud>([] { return static_cast<Hud*>(nullptr); });
  try {
    builder.Build();
    FAIL() << "no ComponentNotFoundError";
  } catch (const ComponentNotFoundError& error) {
    // The message holds the full type name, so renaming this file's namespace changes the expected
    // text.
    EXPECT_EQ(std::string(error.what()), "No ComponentRegistrationTests::Hud found in the loaded scene");
  }
  EXPECT_EQ(Take(), (std::vector<std::string>{"Wallet", "~Wallet"}));
}

TEST_F(Components, TemplateComponentIsMadeOnFirstResolveOnlyAndInjected) {
  builder.RegisterComponentFromTemplate<AudioPlayer>([this](Resolver& resolver) {
    // Returning a plain pointer leaves ownership with the scene; compare the next test, where the
    // factory hands over a unique_ptr.
    scene.Players.push_back(std::make_unique<AudioPlayer>(resolver.Resolve<Journal>()));
    return scene.Players.back().get();
  });
  auto scope = builder.Build();
  // Build does not run the factory; the first resolve does, and the second returns the same
  // player.
  EXPECT_TRUE(scene.Players.empty());
  AudioPlayer& player = scope->Resolve<AudioPlayer>();
  EXPECT_EQ(&scope->Resolve<AudioPlayer>(), &player);
  ASSERT_EQ(scene.Players.size(), 1u);
  EXPECT_EQ(player.wallet, &scope->Resolve<Wallet>());
  // The scope is ended before the journal is read, so that destructor lines are included.
  scope.reset();
  // The scene owns what its factory made: the scope leaves it alone.
  EXPECT_EQ(Take(), (std::vector<std::string>{"AudioPlayer made", "Wallet", "~Wallet"}));
}

TEST_F(Components, TemplateComponentHandedOverIsDestroyedWithTheScope) {
  builder.RegisterComponentFromTemplate<AudioPlayer>([this] { return std::make_unique<AudioPlayer>(journal); });
  auto scope = builder.Build();
  scope->Resolve<AudioPlayer>();
  scope.reset();
  // The player took the wallet while being injected, so it goes before the wallet.
  EXPECT_EQ(Take(), (std::vector<std::string>{"AudioPlayer made", "Wallet", "~AudioPlayer", "~Wallet"}));
}

// The failure comes at the resolve and not in Build, since the factory has not run before.
// TryResolve throws as well: it does not turn a factory that made nothing into a null result.
TEST_F(Components, TemplateThatMakesNothingFailsTheResolve) {
  builder.RegisterComponentFromTemplate<AudioPlayer>([] { return std::unique_ptr<AudioPlayer>(); });
  auto scope = builder.Build();
  EXPECT_THROW(scope->Resolve<AudioPlayer>(), ComponentNotFoundError);
  EXPECT_THROW(scope->TryResolve<AudioPlayer>(), ComponentNotFoundError);
}

}  // namespace
