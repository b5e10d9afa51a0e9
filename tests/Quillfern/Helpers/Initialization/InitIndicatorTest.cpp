/*
 * Checks how the initialized state of an object is kept outside the object, with its event and its
 * log lines. The indicators here store just their event and ask InitIndicator for the state, while
 * SetInitialized changes that state, logs and raises the event. The tests follow one object
 * through repeated and withdrawn states, then reuse an address, then set an engine object while a
 * different application is current.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "Engine/Object/Component.h"
#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Initialization/InitIndicator.h"

namespace HelpersTests::Indicators {

using Quillfern::Helpers::Initialization::IInitIndicator;
using Quillfern::Helpers::Initialization::InitIndicator;
using testing::ElementsAre;

// A plain object with no engine base, so it is logged by its type name and has no application of
// its own.
class Loader : public IInitIndicator {
 public:
  bool IsInitialized() const override { return InitIndicator::IsInitialized(*this); }
  Engine::Event<bool>& OnInitialized() override { return onInitialized; }

 private:
  Engine::Event<bool> onInitialized;
};

// The same indicator as a component, which belongs to the application whose scene holds it.
class LoaderComponent : public Engine::Component, public IInitIndicator {
 public:
  bool IsInitialized() const override { return InitIndicator::IsInitialized(*this); }
  Engine::Event<bool>& OnInitialized() override { return onInitialized; }

 private:
  Engine::Event<bool> onInitialized;
};

class InitIndicators : public HelpersApp {};

TEST_F(InitIndicators, SecondSetLogsAWarningAndBothRaiseTheEvent) {
  Loader loader;
  std::vector<bool> raised;
  loader.OnInitialized().Add([&raised](bool value) { raised.push_back(value); });

  InitIndicator::SetInitialized(loader, true);
  InitIndicator::SetInitialized(loader, true);
  EXPECT_TRUE(loader.IsInitialized());
  EXPECT_THAT(Infos(), ElementsAre("Loader is initialized"));
  EXPECT_THAT(log.Warnings(), ElementsAre("Loader is initialized again"));

  InitIndicator::SetInitialized(loader, false);
  EXPECT_FALSE(loader.IsInitialized());
  // The event is raised on each call, including the repeated true and the false, so listeners must
  // expect the same value twice in a row.
  EXPECT_THAT(raised, ElementsAre(true, true, false));
  // Out of the set, a new true is a first one again.
  InitIndicator::SetInitialized(loader, true);
  EXPECT_THAT(Infos(), ElementsAre("Loader is initialized", "Loader is initialized"));
}

TEST_F(InitIndicators, AnIndicatorGoneFromItsAddressLeavesNoTraceForTheNextOne) {
  // Placement new puts both loaders at the same address. State kept by address alone would make
  // the second one look initialized because of the first. The buffer needs the alignment of Loader
  // for this to be valid.
  alignas(Loader) unsigned char storage[sizeof(Loader)];
  auto* first = new (storage) Loader();
  InitIndicator::SetInitialized(*first, true);
  first->~Loader();
  auto* second = new (storage) Loader();
  EXPECT_FALSE(second->IsInitialized());
  second->~Loader();
}

TEST_F(InitIndicators, AnEngineObjectIsEnteredInItsOwnApplication) {
  TestSupport::TempDir otherDir;
  auto other = std::make_unique<Engine::Application>(TestSupport::SettingsFor(otherDir.Path()));
  TestSupport::LogCapture otherLog(other->GetLogger());
  auto& component = app.Scenes().CreateGameObject("Storage").AddComponent<LoaderComponent>();
  // The component lives in the fixture's application while the other one is current. If the
  // current application were used, the log line would land in otherLog.
  other->MakeCurrent();

  InitIndicator::SetInitialized(component, true);
  EXPECT_TRUE(component.IsInitialized());
  EXPECT_EQ(Infos().size(), 1u);
  EXPECT_TRUE(otherLog.messages.empty());
  // The message carries the name of the game object as its context.
  EXPECT_EQ(log.messages.front().ContextName, "Storage");
  // The fixture's application becomes current again before the other one is destroyed at the end
  // of the test.
  app.MakeCurrent();
}

}  // namespace HelpersTests::Indicators
