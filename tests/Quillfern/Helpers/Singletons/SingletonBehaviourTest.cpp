/*
 * Exercises components that exist once per application. Instance(app) returns the current one, or
 * else looks for an existing object, then a template, and finally builds one from scratch, logging
 * the source in the last two cases. Waking also claims the slot, so a second copy destroys itself,
 * and an instance outlives scene loads unless its class says it is destroyable. Changes are
 * announced through OnInstanceChanged, which the fixture records in heard, and destruction only
 * completes on the next app.Step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Object/Ref.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Singletons/SingletonBehaviour.h"
#include "Quillfern/Helpers/Singletons/SingletonUtility.h"

namespace HelpersTests::Behaviours {

using Quillfern::Helpers::Singletons::SingletonBehaviour;
using Quillfern::Helpers::Singletons::SingletonUtility;
using testing::ElementsAre;

class Audio : public SingletonBehaviour<Audio> {
 public:
  int volume = 0;
  bool awake = false;
  static constexpr auto Fields() { return std::tuple{Engine::Field("volume", &Audio::volume)}; }

 protected:
  // The base must run first, because it may find that another instance exists and destroy this
  // one. The check then stops a duplicate from setting itself up, so awake stays false on it.
  void Awake() override {
    SingletonBehaviour::Awake();
    if (IsDestroyed()) return;
    awake = true;
  }
};

class Hud : public SingletonBehaviour<Hud> {
 public:
  // Opts out of being kept across scene loads: the object stays where its scene put it and goes
  // with that scene.
  bool Destroyable() const override { return true; }
};

// An ordinary component that needs the singleton while it wakes.
class Listener : public Engine::Component {
 public:
  bool sawAwakeAudio = false;

 protected:
  // Asking for the singleton during Awake tests the wake order, because awake is set only at the
  // end of Audio's own Awake.
  void Awake() override {
    Audio* audio = Audio::Instance(GetApplication());
    sawAwakeAudio = audio != nullptr && audio->awake;
  }
};

class Singletons : public HelpersApp {
 protected:
  // Scene and template files refer to components by these names, so the types are registered
  // before a test loads a file.
  Singletons() {
    app.Components().Register<Audio>("Audio");
    app.Components().Register<Hud>("Hud");
    app.Components().Register<Listener>("Listener");
  }
  // The instance still goes (and is heard of) when the application shuts down.
  ~Singletons() override { Audio::OnInstanceChanged(app).RemoveAll(this); }
  void ListenToChanges() {
    // The fixture itself is the listener's key, which lets the destructor remove it before heard
    // is gone.
    Audio::OnInstanceChanged(app).Add(this, [this](Audio* value) { heard.push_back(value); });
  }
  std::vector<Audio*> heard;
};

TEST_F(Singletons, AssetPathIsTheFullTypeNameAsAFolderPath) {
  EXPECT_EQ(Audio::AssetPath(), "HelpersTests/Behaviours/Audio");
}

struct Lookup {
  const char* Name;
  bool InactiveObject;  // an inactive object with an Audio in the loaded scene
  bool Template;        // templates/HelpersTests/Behaviours/Audio.json
  int ExpectedVolume;   // which one became the instance
  std::vector<std::string> ExpectedLog;
};

class SingletonLookup : public Singletons, public testing::WithParamInterface<Lookup> {};

TEST_P(SingletonLookup, FindsExistingThenTemplateThenScratch) {
  const Lookup& c = GetParam();
  if (c.Template) {
    dir.Write("templates/HelpersTests/Behaviours/Audio.json",
              R"({"name": "From Template", "components": [{"type": "Audio", "volume": 2}]})");
  }
  if (c.InactiveObject) {
    // The component sits one level below an inactive object, so it has not woken or claimed the
    // slot. The lookup has to search inactive objects and their children to find it.
    Engine::GameObject& holder = app.Scenes().GetActiveScene().CreateGameObject("Sound", false);
    holder.CreateChild("Deep").AddComponent<Audio>().volume = 1;
  }
  ListenToChanges();

  Audio* audio = Audio::Instance(app);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->volume, c.ExpectedVolume);
  // The name is the same for each source, although the scene object was called Deep and the
  // template asks for From Template.
  EXPECT_EQ(audio->GetName(), "Audio");
  EXPECT_TRUE(Audio::IsInstanced(app));
  EXPECT_EQ(Audio::Instance(app), audio);
  // One event for two Instance calls: the second returned the existing object without setting it
  // again.
  EXPECT_THAT(heard, ElementsAre(audio));
  EXPECT_EQ(Infos(), c.ExpectedLog);
  EXPECT_TRUE(log.Errors().empty());
  // Inactive objects are counted too, so a copy made beside the one found in the scene would show
  // up here.
  EXPECT_EQ(app.Scenes().FindObjectsOfType<Audio>(true).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SingletonLookup,
    testing::Values(Lookup{"InactiveObjectBeforeTemplate", true, true, 1, {}},
                    Lookup{"TemplateBeforeScratch", false, true, 2, {"Audio instanced from resource."}},
                    Lookup{"ScratchLast", false, false, 0, {"Audio instanced from scratch."}}),
    [](const testing::TestParamInfo<Lookup>& param) { return param.param.Name; });

TEST_F(Singletons, SingletonsWakeBeforeTheComponentsThatUseThem) {
  // The Listener comes first in the file and the Audio is nested deeper, so waking in plain file
  // order would run the Listener too early.
  dir.Write("scenes/Main.json", R"({"objects": [
    {"name": "Ui", "components": [{"type": "Listener"}]},
    {"name": "Systems", "children": [{"name": "Sound", "components": [{"type": "Audio", "volume": 4}]}]}
  ]})");
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Main").Loaded);
  auto* listener = app.Scenes().Find("Ui")->GetComponent<Listener>();
  EXPECT_TRUE(listener->sawAwakeAudio);
  EXPECT_EQ(Audio::Instance(app)->volume, 4);
  // No "instanced from" message means the Listener received the scene's Audio and did not cause a
  // new one to be made.
  EXPECT_TRUE(Infos().empty());
}

TEST_F(Singletons, DuplicatesAreDestroyedWithAWarning) {
  // The first in file order keeps the slot, and the volumes 1 and 2 tell which copy survived.
  dir.Write("scenes/Main.json", R"({"objects": [
    {"name": "First", "components": [{"type": "Audio", "volume": 1}]},
    {"name": "Second", "components": [{"type": "Audio", "volume": 2}]}
  ]})");
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Main").Loaded);
  EXPECT_THAT(log.Warnings(), ElementsAre("Audio instance duplication."));
  EXPECT_EQ(Audio::Instance(app)->volume, 1);
  // Destruction is deferred to the step, which then removes the whole Second object and not just
  // its component.
  app.Step(0.02f);
  EXPECT_EQ(app.Scenes().FindObjectsOfType<Audio>(true).size(), 1u);
  EXPECT_EQ(app.Scenes().Find("Second"), nullptr);
  EXPECT_EQ(Audio::Instance(app)->volume, 1);
}

TEST_F(Singletons, KeptAcrossSceneLoadsUnlessDestroyable) {
  // Both singletons start under Systems, so any difference in their parents after the load comes
  // from Destroyable alone.
  dir.Write("scenes/Main.json", R"({"objects": [
    {"name": "Systems", "children": [
      {"name": "Sound", "components": [{"type": "Audio"}]},
      {"name": "Hud", "components": [{"type": "Hud"}]}
    ]}
  ]})");
  dir.Write("scenes/Next.json", R"({"objects": []})");
  ASSERT_TRUE(app.Scenes().LoadSceneNow("Main").Loaded);
  const Engine::Ref<Audio> audio = Audio::Instance(app);
  const Engine::Ref<Hud> hud = Hud::Instance(app);
  // The kept singleton was detached from Systems, as it would otherwise go down with its parent at
  // the next load.
  EXPECT_EQ(audio->GetGameObject().GetParent(), nullptr);
  EXPECT_EQ(&hud->GetGameObject().GetParent()->GetScene(), &app.Scenes().GetActiveScene());
  std::vector<Hud*> hudChanges;
  const Engine::Subscription subscription =
      Engine::Subscribe(Hud::OnInstanceChanged(app), [&hudChanges](Hud* value) { hudChanges.push_back(value); });

  ASSERT_TRUE(app.Scenes().LoadSceneNow("Next").Loaded);
  EXPECT_TRUE(audio.IsAlive());
  EXPECT_EQ(Audio::Instance(app), audio.Get());
  EXPECT_FALSE(hud.IsAlive());
  EXPECT_FALSE(Hud::IsInstanced(app));
  // The scene load raises one change to null, and no new Hud is made until someone asks for it.
  EXPECT_THAT(hudChanges, ElementsAre(nullptr));
}

TEST_F(Singletons, ADestroyedInstanceIsReplacedWhenAskedForAgain) {
  Audio* first = Audio::Instance(app);
  // Listening starts after the first lookup, so heard holds only what the destruction and the
  // second lookup raise.
  ListenToChanges();
  Engine::Object::Destroy(&first->GetGameObject());
  // The object is only marked at this point, yet it no longer counts as the instance. The change
  // to null is heard once the step has run.
  EXPECT_FALSE(Audio::IsInstanced(app));  // on its way out
  app.Step(0.02f);
  EXPECT_THAT(heard, ElementsAre(nullptr));
  Audio* second = Audio::Instance(app);
  ASSERT_NE(second, nullptr);
  EXPECT_THAT(heard, ElementsAre(nullptr, second));
  EXPECT_THAT(Infos(), ElementsAre("Audio instanced from scratch.", "Audio instanced from scratch."));
}

TEST_F(Singletons, SettingTheSameInstanceRaisesNothing) {
  Audio* audio = Audio::Instance(app);
  ListenToChanges();
  Audio::SetInstance(app, audio);
  EXPECT_TRUE(heard.empty());
  Audio::SetInstance(app, nullptr);
  // The slot is already empty, so this call raises nothing and heard ends with a single null.
  Audio::SetInstance(app, nullptr);
  EXPECT_THAT(heard, ElementsAre(nullptr));
  // The object is still there: the lookup finds it again.
  EXPECT_EQ(Audio::Instance(app), audio);
}

TEST_F(Singletons, NothingIsMadeOnceTheApplicationQuits) {
  // A template is available, so the null result below can only come from quitting and not from a
  // lack of sources.
  dir.Write("templates/HelpersTests/Behaviours/Audio.json", R"({"components": [{"type": "Audio"}]})");
  EXPECT_FALSE(SingletonUtility::IsApplicationQuit(app));
  app.Quitting.Invoke();
  EXPECT_TRUE(SingletonUtility::IsApplicationQuit(app));
  EXPECT_EQ(Audio::Instance(app), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre("Audio cannot be instanced."));
  EXPECT_TRUE(app.Scenes().FindObjectsOfType<Audio>(true).empty());

  // An object that is already there is still found.
  app.Scenes().CreateGameObject("Sound").AddComponent<Audio>();
  EXPECT_NE(Audio::Instance(app), nullptr);
}

TEST_F(Singletons, EachApplicationHasItsOwnInstance) {
  TestSupport::TempDir otherDir;
  auto other = std::make_unique<Engine::Application>(TestSupport::SettingsFor(otherDir.Path()));
  Audio* there = Audio::Instance(*other);
  // Creating the other application made it current. Without this call, Instance() with no argument
  // would look there and not in app.
  app.MakeCurrent();
  Audio* here = Audio::Instance();
  ASSERT_NE(here, nullptr);
  ASSERT_NE(there, nullptr);
  EXPECT_NE(here, there);
  EXPECT_EQ(&here->GetApplication(), &app);
  EXPECT_EQ(&there->GetApplication(), other.get());
  // The other application takes its Audio with it, so there must not be used after this line.
  other.reset();
  EXPECT_EQ(Audio::Instance(), here);
}

}  // namespace HelpersTests::Behaviours
