/*
 * Loads JSON scenes and templates through a real application and checks the objects, references
 * and messages that result. The fixture registers three small component types, writes one template
 * and one scene into a temporary content folder, and captures the log. Clicker components report
 * their wake and destroy calls to a shared journal, which lets tests check order as well as final
 * state. The first tests cover loading, replacing, adding, instantiating and cloning; after them a
 * table of bad inputs runs through a single parameterized body. Paths in the JSON name an object
 * by its ancestors, with an optional component type after a colon.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Application.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Engine/Scene/PlayerLoop.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneReader.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace SceneLoadTests {

using Engine::GameObject;
using Engine::LoadSceneMode;
using Engine::Ref;
using testing::ElementsAre;
using testing::HasSubstr;

// Points at the running fixture's `calls` and is null otherwise. Global because components created
// by the scene reader get no constructor arguments from the test. It does not own the vector, so
// the fixture has to reset it before that vector dies.
std::vector<std::string>* journal = nullptr;

// Entries read like "Button.Awake": the object's name, then the call. With no journal set the call
// is dropped, which is what happens while the application shuts down after a test.
void Note(const Engine::Component& component, const std::string& call) {
  if (journal != nullptr) journal->push_back(component.GetName() + "." + call);
}

// The one type here that writes to the journal, so expected call lists mention only objects that
// carry a Clicker.
class Clicker : public Engine::Component {
 public:
  int clicks = 0;
  // Ties a JSON key to a member. A key that is not listed is reported rather than ignored: the
  // table's "clickz" gives an unknown field message.
  static constexpr auto Fields() { return std::tuple{Engine::Field("clicks", &Clicker::clicks)}; }

 protected:
  void Awake() override { Note(*this, "Awake"); }
  void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Holds the kinds of reference a file can fill: a component, a whole object and a list of
// transforms. The member's type decides what a path resolves to, so the same path text can give an
// object in one field and a component in another.
class Panel : public Engine::Component {
 public:
  std::string title;
  Ref<Clicker> target;
  Ref<GameObject> home;
  std::vector<Ref<Engine::Transform>> stops;
  // Left out of Fields, so its value comes from Awake and not from the scene file.
  bool targetSetInAwake = false;

  static constexpr auto Fields() {
    return std::tuple{Engine::Field("title", &Panel::title), Engine::Field("target", &Panel::target),
                      Engine::Field("home", &Panel::home), Engine::Field("stops", &Panel::stops)};
  }

 protected:
  // Samples the reference at the moment of waking. Checking `target` after the load could not tell
  // whether it was filled before or after Awake.
  void Awake() override { targetSetInAwake = target.IsAlive(); }
};

// Carries a reference that points inside its own template, used to check that each instance is
// wired to its own parts.
class Spinner : public Engine::Component {
 public:
  float speed = 0;
  Ref<Clicker> roof;
  static constexpr auto Fields() {
    return std::tuple{Engine::Field("speed", &Spinner::speed), Engine::Field("roof", &Spinner::roof)};
  }
};

// The reference is written "Roof:Clicker", not "Hut/Roof:Clicker": paths in a template start below
// its root, so they still hold when an instance is renamed. The values 1 and 1 differ from the
// overrides in the main scene, which makes a lost override visible.
constexpr const char* HutTemplate = R"({
  "name": "Hut",
  "components": [{"type": "Spinner", "speed": 1, "roof": "Roof:Clicker"}],
  "children": [
    {"name": "Roof", "components": [{"type": "Clicker", "clicks": 1}]},
    {"name": "Door"}
  ]
})";

// Scene paths start with the name of a root object. Override keys are relative to the instance
// instead: "Roof:Clicker" is a component on a child, "Door" is the child object itself, and
// ":Spinner", with nothing before the colon, is a component on the instance's root.
constexpr const char* MainScene = R"({
  // Scene files may carry comments.
  "objects": [
    {"name": "Main Camera", "transform": {"position": [0, 10, -10], "rotation": [45, 0, 0]}},
    {
      "name": "Canvas",
      "components": [{
        "type": "Panel", "title": "Shop", "target": "Canvas/Panel/Button:Clicker", "home": "Main Camera",
        "stops": ["Main Camera", "Canvas/Panel"]
      }],
      "children": [
        {"name": "Panel", "children": [{"name": "Button", "components": [{"type": "Clicker", "clicks": 3}]}]}
      ]
    },
    {
      "template": "Hut", "name": "Hut A", "transform": {"position": [1, 0, 0]},
      "overrides": {"Roof:Clicker": {"clicks": 9}, "Door": {"active": false}, ":Spinner": {"speed": 2}}
    },
    {"name": "Sleeping", "active": false, "components": [{"type": "Clicker", "enabled": false}]}
  ]
})";

// Member order matters. `dir` comes first because the application's settings are built from its
// path, and `log` follows `app` because it attaches to the application's logger.
class SceneLoading : public testing::Test {
 protected:
  // Types are registered before a test can load anything; the reader reports a type name it does
  // not know and skips that component.
  SceneLoading() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {
    app.Components().Register<Clicker>("Clicker");
    app.Components().Register<Panel>("Panel");
    app.Components().Register<Spinner>("Spinner");
    dir.Write("templates/Hut.json", HutTemplate);
    dir.Write("scenes/Main.json", MainScene);
    journal = &calls;
  }
  // This body runs before the members are destroyed, and `calls` is the first of them to go.
  // Without the reset, OnDestroy calls made while `app` shuts down would push into a dead vector.
  ~SceneLoading() override { journal = nullptr; }

  // Gives the full path in the same form that load results and messages use, so expected texts can
  // be put together with it.
  std::string File(const std::string& relative) const { return (dir.Path() / relative).string(); }
  Engine::SceneManager& Scenes() { return app.Scenes(); }
  GameObject& Find(const std::string& path) {
    GameObject* found = Scenes().Find(path);
    if (found == nullptr) ADD_FAILURE() << "no object " << path;
    return *found;
  }

  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
  std::vector<std::string> calls;
};

// Walks through the main scene piece by piece: plain objects, then references, then the template
// instance, then inactive objects.
TEST_F(SceneLoading, BuildsObjectsTemplatesAndReferences) {
  const Engine::SceneLoadResult result = Scenes().LoadSceneNow("Main");
  ASSERT_TRUE(result.Loaded) << result.Error;
  EXPECT_TRUE(result.Problems.empty()) << testing::PrintToString(result.Problems);
  EXPECT_EQ(result.File, File("scenes/Main.json"));
  EXPECT_EQ(Scenes().GetActiveScene().GetName(), "Main");
  // Main Camera, Canvas, Hut A and Sleeping; children do not count as roots.
  EXPECT_EQ(Scenes().GetActiveScene().RootCount(), 4u);

  const Engine::Transform& camera = Find("Main Camera").GetTransform();
  EXPECT_EQ(camera.LocalPosition(), glm::vec3(0, 10, -10));
  EXPECT_NEAR(camera.LocalEulerAngles().x, 45.0f, 1e-3f);

  Panel* panel = Find("Canvas").GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->title, "Shop");
  EXPECT_EQ(panel->target.Get(), Find("Canvas/Panel/Button").GetComponent<Clicker>());
  EXPECT_EQ(panel->target->clicks, 3);
  EXPECT_EQ(panel->home.Get(), &Find("Main Camera"));
  ASSERT_EQ(panel->stops.size(), 2u);
  // The file says just "Canvas/Panel", with no component after a colon. The list holds Transform
  // references, so the object's transform is picked.
  EXPECT_EQ(panel->stops[1].Get(), &Find("Canvas/Panel").GetTransform());
  EXPECT_TRUE(panel->targetSetInAwake);  // references are filled before anything wakes

  // The instance: renamed, moved and overridden; its own reference stays inside it.
  GameObject& hut = Find("Hut A");
  EXPECT_EQ(hut.GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(hut.GetComponent<Spinner>()->speed, 2.0f);
  // The root is now called "Hut A", yet the template's "Roof:Clicker" still finds the roof of this
  // instance.
  EXPECT_EQ(hut.GetComponent<Spinner>()->roof.Get(), Find("Hut A/Roof").GetComponent<Clicker>());
  EXPECT_EQ(Find("Hut A/Roof").GetComponent<Clicker>()->clicks, 9);
  EXPECT_FALSE(Find("Hut A/Door").ActiveSelf());

  // Inactive objects exist but have not woken.
  EXPECT_FALSE(Find("Sleeping").ActiveSelf());
  EXPECT_FALSE(Find("Sleeping").GetComponent<Clicker>()->IsEnabled());
  // Wake calls follow the order of the file: the button under Canvas, then the hut's roof.
  // Sleeping also has a Clicker but is inactive, so it adds no entry.
  EXPECT_THAT(calls, ElementsAre("Button.Awake", "Roof.Awake"));
}

// LoadScene may be called in the middle of a frame; the swap itself happens at the end of that
// frame. Old and its child go with the old scene, while Audio moves to a scene of its own that
// survives the change.
TEST_F(SceneLoading, SingleLoadWaitsForTheEndOfTheFrameAndKeepsDontDestroyOnLoad) {
  GameObject& old = Scenes().CreateGameObject("Old");
  old.AddComponent<Clicker>();
  GameObject& kept = Scenes().CreateGameObject("Audio");
  kept.AddComponent<Clicker>();
  GameObject& keptChild = old.CreateChild("Child");
  Engine::Object::DontDestroyOnLoad(&kept);
  Engine::Object::DontDestroyOnLoad(&keptChild);  // not a root: refused
  // The old object is destroyed during the step, so its raw pointer can't be used afterwards. A
  // Ref can still be asked and then tests false.
  Ref<GameObject> oldRef = &old;
  Ref<GameObject> keptRef = &kept;

  std::vector<std::string> events;
  auto loaded =
      Engine::Subscribe(Scenes().OnSceneLoaded, [&](Engine::Scene& s) { events.push_back("loaded " + s.GetName()); });
  auto unloaded = Engine::Subscribe(Scenes().OnSceneUnloaded,
                                    [&](Engine::Scene& s) { events.push_back("unloaded " + s.GetName()); });
  // Drops the Awake entries that adding the two Clickers has just written, leaving only what the
  // load causes.
  calls.clear();
  // The hook runs in each frame, including the second step below. The check on `events` limits it
  // to one request, made in the first frame. "asked" is noted after LoadScene returns, so its
  // place ahead of "unloaded" shows that the call only queued the load.
  app.Loop().OnAfterUpdate.Add([&] {
    if (!events.empty()) return;
    EXPECT_TRUE(Scenes().LoadScene("Main"));
    events.push_back("asked");
  });
  app.Step(0.02f);
  EXPECT_THAT(events, ElementsAre("asked", "unloaded Untitled", "loaded Main"));
  EXPECT_FALSE(oldRef);
  ASSERT_TRUE(keptRef);
  EXPECT_EQ(&kept.GetScene(), &Scenes().DontDestroyOnLoadScene());
  // The scene that holds the kept objects is not part of this count.
  EXPECT_EQ(Scenes().SceneCount(), 1u);
  // Four Clickers exist by now, but the one on the inactive Sleeping object is not found by this
  // search.
  EXPECT_EQ(Scenes().FindObjectsOfType<Clicker>().size(), 3u);  // Button, Roof, Audio
  // Audio is absent because it was neither destroyed nor woken again. The old scene's objects are
  // torn down before the new ones wake.
  EXPECT_THAT(calls, ElementsAre("Old.OnDestroy", "Button.Awake", "Roof.Awake"));
  EXPECT_THAT(log.Warnings(), ElementsAre("DontDestroyOnLoad keeps only root objects; \"Child\" has a parent"));

  // Loading again replaces the scene but keeps the kept object.
  EXPECT_TRUE(Scenes().LoadScene("Main"));
  app.Step(0.02f);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(Scenes().SceneCount(), 1u);
}

// An additive load leaves the active scene as it was, and searches by type cover both scenes.
TEST_F(SceneLoading, AdditiveLoadsAreSearchedTogether) {
  dir.Write("scenes/Extra.json", R"({"objects": [{"name": "Extra", "components": [{"type": "Spinner"}]}]})");
  ASSERT_TRUE(Scenes().LoadSceneNow("Main").Loaded);
  ASSERT_TRUE(Scenes().LoadSceneNow("Extra", LoadSceneMode::Additive).Loaded);
  EXPECT_EQ(Scenes().SceneCount(), 2u);
  EXPECT_EQ(Scenes().GetActiveScene().GetName(), "Main");
  EXPECT_EQ(Scenes().FindObjectsOfType<Spinner>().size(), 2u);
  // Results come in scene order, so index 0 is the Spinner of Hut A in Main and index 1 the one in
  // Extra.
  EXPECT_EQ(Scenes().GetSceneByName("Extra")->Find("Extra")->GetComponent<Spinner>(),
            Scenes().FindObjectsOfType<Spinner>()[1]);
  EXPECT_EQ(Scenes().FindObjectOfType<Clicker>(true)->GetGameObject().GetName(), "Button");
}

// Both instances are called "Hut" and share a parent, so a path looked up from the village could
// not tell them apart. References therefore have to be resolved from each instance's own root.
TEST_F(SceneLoading, TemplatesInstantiateUnderAParentWithTheirOwnReferences) {
  GameObject& village = Scenes().CreateGameObject("Village");
  GameObject* first = Scenes().Instantiate("Hut", &village.GetTransform());
  GameObject* second = Scenes().Instantiate("Hut", &village.GetTransform());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetParent(), &village);
  EXPECT_EQ(village.ChildCount(), 2u);
  EXPECT_EQ(first->GetComponent<Spinner>()->roof.Get(),
            first->GetTransform().Find("Roof")->GetGameObject().GetComponent<Clicker>());
  EXPECT_EQ(second->GetComponent<Spinner>()->roof.Get(),
            second->GetTransform().Find("Roof")->GetGameObject().GetComponent<Clicker>());
  EXPECT_THAT(calls, ElementsAre("Roof.Awake", "Roof.Awake"));
  EXPECT_TRUE(log.Warnings().empty());
}

// A leading slash makes a template path start at the scene's roots instead of the instance. The
// path names no component; the Clicker on the button is chosen because the field asks for one.
TEST_F(SceneLoading, TemplatePathsFromASlashNameObjectsOfTheSceneTheInstanceLandsIn) {
  dir.Write("templates/Sign.json", R"({"name": "Sign", "components": [{"type": "Panel", "target": "/Canvas/Panel/Button"}]})");
  // The sign comes before the object it names: references wait until the whole file exists.
  dir.Write("scenes/Town.json", R"({"objects": [{"template": "Sign"},
    {"name": "Canvas", "children": [{"name": "Panel", "children": [{"name": "Button", "components": [{"type": "Clicker"}]}]}]}]})");
  ASSERT_TRUE(Scenes().LoadSceneNow("Town").Loaded);
  Clicker* button = Find("Canvas/Panel/Button").GetComponent<Clicker>();
  EXPECT_EQ(Find("Sign").GetComponent<Panel>()->target.Get(), button);

  // Placed under Canvas this time, yet "/Canvas/Panel/Button" still counts from the scene's roots
  // and gives the same button.
  GameObject* later = Scenes().Instantiate("Sign", &Find("Canvas").GetTransform());
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->GetComponent<Panel>()->target.Get(), button);
  EXPECT_TRUE(log.Warnings().empty());
}

// Cloning a live object treats references by where they point: a target inside the copied part is
// swapped for its copy, and one outside is kept. Canvas has both kinds, with its button inside and
// the camera outside.
TEST_F(SceneLoading, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopies) {
  ASSERT_TRUE(Scenes().LoadSceneNow("Main").Loaded);
  GameObject& hut = Find("Hut A");
  GameObject& canvas = Find("Canvas");
  // A reference from inside to outside the copied part keeps its target.
  hut.GetComponent<Spinner>()->roof = Find("Canvas/Panel/Button").GetComponent<Clicker>();
  // Changed at run time, so the check on the copy below shows that the current enabled state is
  // cloned, not the state from the file.
  hut.GetTransform().Find("Roof")->GetGameObject().GetComponent<Clicker>()->SetEnabled(false);

  // This makes the canvas copy a third child of the hut, after Roof and Door, which matters for
  // the hut copy made further down.
  GameObject* copy = Engine::Object::Instantiate(canvas, &hut.GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParent(), &hut);
  Panel* panel = copy->GetComponent<Panel>();
  EXPECT_EQ(panel->title, "Shop");
  EXPECT_EQ(panel->target.Get(), copy->GetTransform().Find("Panel/Button")->GetGameObject().GetComponent<Clicker>());
  EXPECT_NE(panel->target.Get(), canvas.GetComponent<Panel>()->target.Get());
  EXPECT_EQ(panel->home.Get(), &Find("Main Camera"));
  EXPECT_EQ(panel->stops[1].Get(), copy->GetTransform().Find("Panel"));
  EXPECT_EQ(panel->target->clicks, 3);

  GameObject* hutCopy = Engine::Object::Instantiate(hut);
  ASSERT_NE(hutCopy, nullptr);
  // The hut now contains a button of its own, inside the canvas copy, but the reference names the
  // one in the original Canvas. That lies outside the hut, so the copy keeps it.
  EXPECT_EQ(hutCopy->GetComponent<Spinner>()->roof.Get(), Find("Canvas/Panel/Button").GetComponent<Clicker>());
  EXPECT_FALSE(hutCopy->GetTransform().Find("Roof")->GetGameObject().GetComponent<Clicker>()->IsEnabled());
  EXPECT_FALSE(hutCopy->GetTransform().Find("Door")->GetGameObject().ActiveSelf());
  // The copy of the hut holds a copy of the canvas copy placed inside it, but only once.
  EXPECT_EQ(hutCopy->ChildCount(), 3u);
  EXPECT_EQ(hutCopy->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
}

// Each call that cannot be carried out returns null and logs exactly one error, in the order of
// the calls.
TEST_F(SceneLoading, InstantiateReportsTemplatesItCannotUse) {
  // The text ends after nine characters, so the parser reports the missing value at column 10.
  dir.Write("templates/Broken.json", "{\"name\": ");
  dir.Write("templates/List.json", "[]");
  EXPECT_EQ(Scenes().Instantiate("Nope"), nullptr);
  EXPECT_EQ(Scenes().Instantiate("Broken"), nullptr);
  EXPECT_EQ(Scenes().Instantiate("List"), nullptr);
  // Refused as a name, so the message has no file path in it, unlike the one for "Nope", which is
  // a valid name without a file.
  EXPECT_EQ(Scenes().Instantiate("/etc/passwd"), nullptr);
  // With no file behind the text, the second argument stands in as the file name in messages. The
  // parser takes the "n" as the start of `null` and stops at the "o", hence column 2.
  EXPECT_EQ(Scenes().InstantiateFromText("not json", "Typed.json"), nullptr);
  EXPECT_THAT(
      log.Errors(),
      ElementsAre(
          "Cannot instantiate template \"Nope\": " + File("templates/Nope.json") +
              ": cannot read the file: it does not exist",
          "Cannot instantiate template \"Broken\": " + File("templates/Broken.json") +
              ": malformed JSON: parse error at line 1, column 10: syntax error while parsing value - unexpected "
              "end of input; expected '[', '{', or a literal",
          "Cannot instantiate template \"List\": " + File("templates/List.json") +
              ": expected a JSON object (the template's root object)",
          "Cannot instantiate template \"/etc/passwd\": \"/etc/passwd\" is not a valid template name",
          "Cannot instantiate a template: Typed.json: malformed JSON: parse error at line 1, column 2: syntax error "
          "while parsing value - invalid literal; last read: 'no'"));
  // None of the refused calls leaves a half-built object in the scene.
  EXPECT_EQ(Scenes().GetActiveScene().RootCount(), 0u);
}

// Loading at once would replace objects while the frame is still walking them. The request is
// turned down, not postponed: the scene is still "Untitled" after the step has ended. LoadScene is
// the call to use inside a frame.
TEST_F(SceneLoading, LoadSceneNowIsRefusedDuringAFrame) {
  Engine::SceneLoadResult inside;
  app.Loop().OnAfterUpdate.Add([&] { inside = Scenes().LoadSceneNow("Main"); });
  app.Step(0.02f);
  EXPECT_FALSE(inside.Loaded);
  EXPECT_EQ(Scenes().GetActiveScene().GetName(), "Untitled");
}

// One row of the table below. Null and empty text differ: null writes no file, as in MissingFile,
// while "" writes an empty file, as in EmptyFile.
struct BadInput {
  // Also becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* label;
  const char* sceneText;     // written to scenes/Bad.json unless null
  const char* templateText;  // written to templates/Bad.json unless null
  const char* sceneName;     // what LoadSceneNow is asked for
  // Chooses which half of the test body applies: one problem with a warning, or an error with the
  // failure event.
  bool loads;                // the scene still loads (the problem is skipped)
  // The message, with {scene} and {template} standing for the files' paths.
  const char* message;
};

std::string Expand(std::string text, const std::string& scene, const std::string& templ) {
  for (auto [key, value] : {std::pair{std::string("{scene}"), scene}, std::pair{std::string("{template}"), templ}}) {
    // The search goes on behind the inserted value, not at its start, so a path that happened to
    // contain the key could not loop forever. For "{scene}: x" the key is found at 0, and with a
    // path of 20 characters the next search begins at 20.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.label; }

class SceneBadInput : public SceneLoading, public testing::WithParamInterface<BadInput> {};

// Main is loaded first so that a failing load has a scene to leave untouched. The log is then
// cleared, and the exact lists below hold only what the bad input caused.
TEST_P(SceneBadInput, IsReportedWithFileAndLocation) {
  const BadInput& c = GetParam();
  if (c.sceneText != nullptr) dir.Write("scenes/Bad.json", c.sceneText);
  if (c.templateText != nullptr) dir.Write("templates/Bad.json", c.templateText);
  ASSERT_TRUE(Scenes().LoadSceneNow("Main").Loaded);
  log.messages.clear();

  std::vector<std::string> failed;
  auto subscription = Engine::Subscribe(Scenes().OnSceneLoadFailed,
                                        [&](const Engine::SceneLoadResult& r) { failed.push_back(r.Name); });
  const Engine::SceneLoadResult result = Scenes().LoadSceneNow(c.sceneName);
  const std::string expected = Expand(c.message, File("scenes/Bad.json"), File("templates/Bad.json"));
  EXPECT_EQ(result.Loaded, c.loads);
  if (c.loads) {
    // A skipped problem shows up twice with the same text, in the result and as a warning.
    // ElementsAre also rules out follow-up messages about the same mistake.
    EXPECT_THAT(result.Problems, ElementsAre(expected));
    EXPECT_THAT(log.Warnings(), ElementsAre(expected));
    EXPECT_TRUE(failed.empty());
  } else {
    EXPECT_EQ(result.Error, expected);
    // Only the logged form has the "Cannot load scene" prefix; `Error` in the result is the bare
    // message.
    EXPECT_THAT(log.Errors(), ElementsAre("Cannot load scene \"" + std::string(c.sceneName) + "\": " + expected));
    EXPECT_THAT(failed, ElementsAre(c.sceneName));
    // A load that stops leaves the loaded scene alone.
    EXPECT_EQ(Scenes().GetActiveScene().GetName(), "Main");
    EXPECT_NE(Scenes().Find("Canvas/Panel/Button"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBadInput,
    testing::Values(
        BadInput{"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", nullptr, "Bad", false,
                 "{scene}: malformed JSON: parse error at line 2, column 16: syntax error while parsing object key - "
                 "unexpected ','; expected string literal"},
        BadInput{"EmptyFile", "", nullptr, "Bad", false,
                 "{scene}: malformed JSON: parse error at line 1, column 1: syntax error while parsing value - "
                 "unexpected end of input; expected '[', '{', or a literal"},
        BadInput{"MissingFile", nullptr, nullptr, "Bad", false, "{scene}: cannot read the file: it does not exist"},
        BadInput{"NotAnObject", "[1, 2]", nullptr, "Bad", false,
                 "{scene}: expected a JSON object with an \"objects\" array"},
        BadInput{"ObjectsNotAnArray", R"({"objects": {"name": "A"}})", nullptr, "Bad", false,
                 "{scene}: objects: expected an array of objects"},
        BadInput{"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Spiner"}]}]})", nullptr,
                 "Bad", true, "{scene}: objects[0].components[0]: unknown component type \"Spiner\""},
        BadInput{"UnknownField",
                 R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Clicker", "clickz": 2}]}]})",
                 nullptr, "Bad", true, "{scene}: objects[1].components[0].clickz: unknown field \"clickz\" of Clicker"},
        BadInput{"BadFieldValue",
                 R"({"objects": [{"name": "A", "children": [{"components": [{"type": "Clicker", "clicks": "x"}]}]}]})",
                 nullptr, "Bad", true, "{scene}: objects[0].children[0].components[0].clicks: expected an integer"},
        BadInput{"UnknownObjectKey", R"({"objects": [{"name": "A", "childs": []}]})", nullptr, "Bad", true,
                 "{scene}: objects[0].childs: unknown key \"childs\" of an object"},
        BadInput{"BadTransform", R"({"objects": [{"transform": {"position": [1, 2]}}]})", nullptr, "Bad", true,
                 "{scene}: objects[0].transform.position: expected an array of 3 numbers"},
        BadInput{"ComponentWithoutType", R"({"objects": [{"components": [{"clicks": 1}]}]})", nullptr, "Bad", true,
                 "{scene}: objects[0].components[0]: a component needs a \"type\" string"},
        BadInput{"ReferenceToNothing",
                 R"({"objects": [{"name": "A", "components": [{"type": "Panel", "target": "A/Nope:Clicker"}]}]})",
                 nullptr, "Bad", true,
                 "{scene}: objects[0].components[0].target: no object \"A/Nope\" for the reference \"A/Nope:Clicker\""},
        BadInput{"ReferenceToMissingComponent",
                 R"({"objects": [{"name": "A", "components": [{"type": "Panel", "target": "A:Spinner"}]}]})", nullptr,
                 "Bad", true, "{scene}: objects[0].components[0].target: \"A\" has no component \"Spinner\""},
        BadInput{"ReferenceOfTheWrongType",
                 R"({"objects": [{"name": "A", "components": [{"type": "Panel", "target": "A"}]}]})", nullptr, "Bad",
                 true, "{scene}: objects[0].components[0].target: \"A\" is not and has no Clicker"},
        BadInput{"ReferenceNotAPath", R"({"objects": [{"name": "A", "components": [{"type": "Panel", "home": 3}]}]})",
                 nullptr, "Bad", true,
                 "{scene}: objects[0].components[0].home: expected a path like \"Canvas/Panel\" or "
                 "\"Canvas/Panel:ButtonView\""},
        BadInput{"SceneReferenceFromATemplateToNothing", R"({"objects": [{"template": "Bad"}]})",
                 R"({"components": [{"type": "Panel", "home": "/Nowhere"}]})", "Bad", true,
                 "{template}: components[0].home: no object \"/Nowhere\" for the reference \"/Nowhere\""},
        BadInput{"MissingTemplate", R"({"objects": [{"template": "Bad"}]})", nullptr, "Bad", true,
                 "{scene}: objects[0].template: template \"Bad\" not loaded: "
                 "{template}: cannot read the file: it does not exist"},
        BadInput{"MalformedTemplate", R"({"objects": [{"template": "Bad"}]})", "{\"name\": }", "Bad", true,
                 "{scene}: objects[0].template: template \"Bad\" not loaded: {template}: malformed JSON: parse error "
                 "at line 1, column 10: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
                 "literal"},
        BadInput{"TemplateContainsItself", R"({"objects": [{"template": "Bad"}]})",
                 R"({"name": "Loop", "children": [{"template": "Bad"}]})", "Bad", true,
                 "{template}: children[0].template: template \"Bad\" contains itself"},
        BadInput{"ProblemInsideATemplate", R"({"objects": [{"template": "Bad"}]})",
                 R"({"children": [{"components": [{"type": "Clicker", "clicks": true}]}]})", "Bad", true,
                 "{template}: children[0].components[0].clicks: expected an integer"},
        BadInput{"TemplateNameLeavingTheFolder", R"({"objects": [{"template": "../scenes/Main"}]})", nullptr, "Bad",
                 true, "{scene}: objects[0].template: \"../scenes/Main\" is not a valid template name"},
        BadInput{"OverrideOfNothing", R"({"objects": [{"template": "Hut", "overrides": {"Chimney": {}}}]})", nullptr,
                 "Bad", true,
                 "{scene}: objects[0].overrides[\"Chimney\"]: no object \"Chimney\" in the template instance"},
        BadInput{"OverridesWithoutTemplate", R"({"objects": [{"overrides": {}}]})", nullptr, "Bad", true,
                 "{scene}: objects[0].overrides: overrides apply only to template instances (\"template\": ...)"},
        BadInput{"NameLeavingTheFolder", nullptr, nullptr, "../Main", false, "\"../Main\" is not a valid scene name"}),
    [](const testing::TestParamInfo<BadInput>& param) { return std::string(param.param.label); });

// Builds 70 objects, each the only child of the one before, which puts them at depths 0 to 69 and
// past the limit of 64. The load still succeeds and keeps the upper part.
TEST_F(SceneLoading, NestingTooDeepIsCutWithAMessage) {
  std::string text = R"({"objects": [)";
  for (int depth = 0; depth < 70; ++depth) text += R"({"children": [)";
  for (int depth = 0; depth < 70; ++depth) text += "]}";
  text += "]}";
  const Engine::SceneLoadResult result = Scenes().LoadSceneFromText("Deep", text, "Deep.json");
  ASSERT_TRUE(result.Loaded);
  // The cut is reported once, at the first object beyond the limit, and not again for the levels
  // below it.
  ASSERT_EQ(result.Problems.size(), 1u);
  EXPECT_THAT(result.Problems[0], testing::StartsWith("Deep.json: objects[0].children[0].children[0]."));
  EXPECT_THAT(result.Problems[0], testing::EndsWith(": objects are nested deeper than 64 levels"));
  int depth = 0;
  // Follows the single chain of children and counts the steps, not the objects. The root is depth
  // 0, so with a limit of 64 the chain that remains has 65 objects.
  for (const GameObject* object = &Scenes().GetActiveScene().GetRoot(0); object->ChildCount() > 0;
       object = &object->GetChild(0)) {
    ++depth;
  }
  EXPECT_EQ(depth, Engine::SceneReader::MaxDepth);
}

}  // namespace
