/*
 * Checks how pointer input becomes enter, exit, press, click and drag events on scene objects, and
 * when the scene is ray cast again. Tests set mouse or touch state, step the application by
 * frames, and compare a shared journal in which handler components write "tag.event" lines, so the
 * order of events is tested as well as their presence. World objects are hit through a camera's
 * raycaster and UI images through their canvas. A later fixture adds a counting raycaster to show
 * that a resting pointer costs no casts until something changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Camera/Camera.h"
#include "Engine/Input/EventSystem.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsRaycaster.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EventSystemTests {

using Engine::PointerEventData;
using Journal = std::vector<std::string>;
using UITesting::Near;

// Writes "<tag>.<event>" for every pointer event it receives and keeps the last event.
class Recorder : public Engine::Component,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler {
 public:
  Recorder(Journal& out, std::string label) : journal(&out), tag(std::move(label)) {}

  // A copy, so it can be read after the dispatch has ended; each new event overwrites it.
  PointerEventData last;

  void OnPointerDown(PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }

 private:
  void Note(const char* what, const PointerEventData& e) {
    journal->push_back(tag + "." + what);
    last = e;
  }
  Journal* journal;
  std::string tag;
};

// Press, release and click only.
class Clickable : public Engine::Component,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler,
                  public Engine::IPointerClickHandler {
 public:
  // With no hover or drag handlers, entering it leaves no trace in the journal, and a drag that
  // starts on it must find its handler on a parent.
  Clickable(Journal& out, std::string label) : journal(&out), tag(std::move(label)) {}
  void OnPointerDown(PointerEventData&) override { journal->push_back(tag + ".down"); }
  void OnPointerUp(PointerEventData&) override { journal->push_back(tag + ".up"); }
  void OnPointerClick(PointerEventData&) override { journal->push_back(tag + ".click"); }

 private:
  Journal* journal;
  std::string tag;
};

// Drags only.
class Draggable : public Engine::Component,
                  public Engine::IBeginDragHandler,
                  public Engine::IDragHandler,
                  public Engine::IEndDragHandler {
 public:
  // With no press handlers, it lets a press and a drag that start at the same point go to two
  // different objects.
  Draggable(Journal& out, std::string label) : journal(&out), tag(std::move(label)) {}
  void OnBeginDrag(PointerEventData&) override { journal->push_back(tag + ".beginDrag"); }
  void OnDrag(PointerEventData&) override { journal->push_back(tag + ".drag"); }
  void OnEndDrag(PointerEventData&) override { journal->push_back(tag + ".endDrag"); }

 private:
  Journal* journal;
  std::string tag;
};

// The middle of the screen: a crate at the origin and an image with no offset both lie under it.
constexpr glm::vec2 Centre{270, 480};

// Adds a camera for world hits, mouse shorthands and the shared journal to the UI fixture.
// Handlers keep a pointer to the journal, so clearing it between the phases of a test is fine.
class EventSystemTest : public UITesting::UIFixture {
 protected:
  EventSystemTest() {
    Engine::GameObject& cameraObject = Make("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Engine::Camera>();
    // World colliders are found through this component, so the crate tests depend on it.
    cameraObject.AddComponent<Engine::PhysicsRaycaster>();
  }

  // A crate at the origin: the collider on a child, the handler on the crate.
  Recorder& MakeCrate() {
    Engine::GameObject& crate = Make("Crate");
    Engine::GameObject& body = crate.CreateChild("Body");
    body.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
    return crate.AddComponent<Recorder>(journal, "crate");
  }

  // These helpers only change the input state; the events are sent during the next Step.
  void MoveTo(glm::vec2 position) { app.GetInput().SetMousePosition(position); }
  void Press() { app.GetInput().PressMouseButton(0); }
  void Release() { app.GetInput().ReleaseMouseButton(0); }
  // Press and release fall in separate frames. The pointer stays where it is afterwards, so a
  // second click on the same object brings no new enter.
  void ClickAt(glm::vec2 position) {
    MoveTo(position);
    Press();
    Step();
    Release();
    Step();
  }
  Engine::EventSystem& Events() { return app.GetEventSystem(); }

  Journal journal;
};

TEST_F(EventSystemTest, PressOnAWorldColliderGivesItsObjectAndTheWorldHit) {
  Recorder& crate = MakeCrate();
  MoveTo(Centre);
  // This frame delivers the hover and the next one the press, though both may also share a frame.
  Step();
  Press();
  Step();
  EXPECT_EQ(journal, (Journal{"crate.enter", "crate.down"}));
  EXPECT_FALSE(Events().IsPointerOverUI());
  ASSERT_NE(crate.last.PressRaycast.Object.Get(), nullptr);
  EXPECT_EQ(crate.last.PressRaycast.Object->GetName(), "Body") << "the hit object; the handler is on its parent";
  // The camera at z = -10 looks along +z and meets the near face of the box, half its size of 2 in
  // front of the origin: z = -1.
  EXPECT_TRUE(Near(crate.last.PressRaycast.WorldPosition, {0, 0, -1}));
  EXPECT_FALSE(crate.last.PressRaycast.IsUI);
  // The press belongs to the object that has the handler, not to the child that was hit.
  EXPECT_EQ(Events().PrimaryPointer().PointerPress.Get(), &crate.GetGameObject());
}

// Both objects lie under the pointer, and the crate must get nothing while the button covers it.
TEST_F(EventSystemTest, UIAboveTheWorldTakesThePointer) {
  MakeCrate();
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& button = MakeImage(canvas.GetGameObject(), "Button", {100, 100});
  button.GetGameObject().AddComponent<Recorder>(journal, "button");
  ClickAt(Centre);
  EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.click"}));
  EXPECT_TRUE(Events().IsPointerOverUI());

  journal.clear();
  // The button reaches 50 up from the middle, so 60 is just outside it.
  MoveTo(Centre + glm::vec2(0, 60));  // off the button, still over the crate
  Step();
  EXPECT_FALSE(Events().IsPointerOverUI());
  EXPECT_EQ(journal, (Journal{"button.exit", "crate.enter"}));
}

// The sorting orders of two overlapping canvases and the tag of the image that should get the
// events.
struct SortingCase {
  std::string Name;
  int FirstOrder;
  int SecondOrder;
  std::string Winner;
};

class EventSystemSorting : public EventSystemTest, public testing::WithParamInterface<SortingCase> {};

TEST_P(EventSystemSorting, TheHigherSortingOrderWins) {
  const SortingCase& c = GetParam();
  Engine::UI::Canvas& first = MakeCanvas("First", c.FirstOrder);
  Engine::UI::Canvas& second = MakeCanvas("Second", c.SecondOrder);
  MakeImage(first.GetGameObject(), "A", {100, 100}).GetGameObject().AddComponent<Recorder>(journal, "first");
  MakeImage(second.GetGameObject(), "B", {100, 100}).GetGameObject().AddComponent<Recorder>(journal, "second");
  MoveTo(Centre);
  // Move and press share one frame here: enter is still sent before down.
  Press();
  Step();
  EXPECT_EQ(journal, (Journal{c.Winner + ".enter", c.Winner + ".down"}));
}

// The comparison is signed, so -3 beats -4. On a tie the canvas made later wins.
INSTANTIATE_TEST_SUITE_P(Table, EventSystemSorting,
                         testing::Values(SortingCase{"SecondHigher", 0, 5, "second"},
                                         SortingCase{"FirstHigher", 5, 0, "first"},
                                         SortingCase{"NegativeLoses", -3, -4, "first"},
                                         SortingCase{"TieGoesToTheOneDrawnLast", 2, 2, "second"}),
                         [](const testing::TestParamInfo<SortingCase>& p) { return p.param.Name; });

// Both images cover the middle. Siblings are drawn in order, so the one made second lies on top.
TEST_F(EventSystemTest, WithinACanvasTheGraphicDrawnLastWins) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas.GetGameObject(), "Back", {200, 200}).GetGameObject().AddComponent<Recorder>(journal, "back");
  MakeImage(canvas.GetGameObject(), "Front", {100, 100}).GetGameObject().AddComponent<Recorder>(journal, "front");
  ClickAt(Centre);
  EXPECT_EQ(journal, (Journal{"front.enter", "front.down", "front.up", "front.click"}));
}

TEST_F(EventSystemTest, GraphicsThatDoNotBlockLetTheRayThroughToTheWorld) {
  MakeCrate();
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& panel = MakeElement(canvas.GetGameObject(), "Panel", {300, 300});
  auto& group = panel.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
  auto& image = MakeImage(panel.GetGameObject(), "Cover", {300, 300});
  image.GetGameObject().AddComponent<Recorder>(journal, "cover");

  // The group sits on the panel, yet it governs the image below it in the hierarchy.
  group.SetBlocksRaycasts(false);
  ClickAt(Centre);
  EXPECT_EQ(journal, (Journal{"crate.enter", "crate.down", "crate.up", "crate.click"}));
  EXPECT_FALSE(Events().IsPointerOverUI());

  journal.clear();
  group.SetBlocksRaycasts(true);
  // The group blocks again, but now the image itself opts out; either switch alone lets the ray
  // through.
  image.SetRaycastTarget(false);
  ClickAt(Centre);
  // No enter this time: the pointer has stayed over the crate since the first click.
  EXPECT_EQ(journal, (Journal{"crate.down", "crate.up", "crate.click"}));

  journal.clear();
  image.SetRaycastTarget(true);
  ClickAt(Centre);
  // The cover takes the pointer without any mouse movement, so the crate gets its exit first.
  EXPECT_EQ(journal, (Journal{"crate.exit", "cover.enter", "cover.down", "cover.up", "cover.click"}));
  EXPECT_TRUE(Events().IsPointerOverUI());
}

TEST_F(EventSystemTest, DraggingSendsBeginDragAfterTheThresholdThenDragAndEndDrag) {
  Recorder& crate = MakeCrate();
  MoveTo(Centre);
  Press();
  Step();
  MoveTo(Centre + glm::vec2(5, 0));
  Step();
  EXPECT_EQ(journal, (Journal{"crate.enter", "crate.down"})) << "5 pixels is not a drag yet";
  // The distance counts from the press, so this is 12 pixels and not the 7 moved since the last
  // frame. The frame that starts the drag sends beginDrag and a first drag together.
  MoveTo(Centre + glm::vec2(12, 0));
  Step();
  Step();  // not moving: no drag event
  MoveTo(Centre + glm::vec2(200, 300));  // far off the crate: still its drag
  Step();
  // Delta covers the last move only: from (12, 0) to (200, 300) is (188, 300).
  EXPECT_EQ(crate.last.Delta, glm::vec2(188, 300));
  EXPECT_FALSE(crate.last.CurrentRaycast.IsValid());
  Release();
  Step();
  // The exit precedes the drag of the same frame, and up precedes endDrag.
  EXPECT_EQ(journal, (Journal{"crate.enter", "crate.down", "crate.beginDrag", "crate.drag", "crate.exit", "crate.drag",
                              "crate.up", "crate.endDrag"}))
      << "released away from the crate: no click";
}

// The lid is hit and pressed, but it has no drag handler, so the drag goes to its parent. When the
// drag begins the lid gets its up at once and loses the click, even though the button is later
// released over it.
TEST_F(EventSystemTest, ADragOfAnotherObjectCancelsThePressedOnesClick) {
  Engine::GameObject& crate = Make("Crate");
  crate.AddComponent<Draggable>(journal, "crate");
  Engine::GameObject& lid = crate.CreateChild("Lid");
  lid.AddComponent<Engine::BoxCollider>().SetSize({2, 2, 2});
  lid.AddComponent<Clickable>(journal, "lid");
  MoveTo(Centre);
  Press();
  Step();
  MoveTo(Centre + glm::vec2(0, 15));
  Step();
  // Moving back and releasing in one frame still sends the last drag before endDrag.
  MoveTo(Centre);
  Release();
  Step();
  EXPECT_EQ(journal, (Journal{"lid.down", "crate.beginDrag", "lid.up", "crate.drag", "crate.drag", "crate.endDrag"}));
}

// The images cover -150 to -50 and 50 to 150 either side of the middle. The pressed one still gets
// its up; the one under the release gets nothing, as it was not pressed.
TEST_F(EventSystemTest, AClickNeedsTheReleaseOverThePressedObject) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas.GetGameObject(), "A", {100, 100}, {-100, 0}).GetGameObject().AddComponent<Clickable>(journal, "a");
  MakeImage(canvas.GetGameObject(), "B", {100, 100}, {100, 0}).GetGameObject().AddComponent<Clickable>(journal, "b");
  MoveTo(Centre + glm::vec2(-100, 0));
  Press();
  Step();
  MoveTo(Centre + glm::vec2(100, 0));
  Release();
  Step();
  EXPECT_EQ(journal, (Journal{"a.down", "a.up"}));
}

// Hovering a child also counts as hovering its parent. Both enter and exit are sent from the
// innermost object outwards.
TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  auto& outer = MakeImage(canvas.GetGameObject(), "Outer", {300, 300});
  outer.GetGameObject().AddComponent<Recorder>(journal, "outer");
  auto& inner = MakeImage(outer.GetGameObject(), "Inner", {50, 50});
  inner.GetGameObject().AddComponent<Recorder>(journal, "inner");
  MoveTo(Centre);
  Step();
  EXPECT_EQ(journal, (Journal{"inner.enter", "outer.enter"}));
  journal.clear();
  // 100 to the side is beyond the inner half-width of 25 but within the outer one of 150, so the
  // outer image sees no exit.
  MoveTo(Centre + glm::vec2(100, 0));
  Step();
  EXPECT_EQ(journal, (Journal{"inner.exit"}));
  journal.clear();
  MoveTo(Centre + glm::vec2(0, 1));  // back in: only the inner one is new
  Step();
  EXPECT_EQ(journal, (Journal{"inner.enter"}));
  journal.clear();
  MoveTo({5, 5});
  Step();
  EXPECT_EQ(journal, (Journal{"inner.exit", "outer.exit"}));
}

// A finger that is lifted no longer hovers, so unlike a mouse click the tap ends with an exit.
TEST_F(EventSystemTest, ATouchTapClicksAndHoversOnlyWhileDown) {
  Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
  MakeImage(canvas.GetGameObject(), "Button", {100, 100}).GetGameObject().AddComponent<Recorder>(journal, "button");
  app.GetInput().BeginTouch(4, Centre);
  // The touch begins and ends before a single frame is stepped, and no event of the tap may be
  // lost.
  app.GetInput().EndTouch(4, Centre);
  Step();
  EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.up", "button.click", "button.exit"}));
  journal.clear();
  app.GetInput().BeginTouch(5, Centre);
  Step();
  app.GetInput().MoveTouch(5, Centre + glm::vec2(300, 0));
  Step();
  app.GetInput().EndTouch(5, Centre + glm::vec2(300, 0));
  Step();
  // One more frame shows that nothing follows, in particular no second exit, as the finger had
  // already left the button.
  Step();
  EXPECT_EQ(journal, (Journal{"button.enter", "button.down", "button.exit", "button.beginDrag", "button.drag",
                              "button.up", "button.endDrag"}))
      << "the finger slid off: no click";
}

// A screen density, a distance moved after the press, and whether that distance should start a
// drag.
struct ThresholdCase {
  float Dpi;
  float Distance;
  bool Drags;
};

class DragThreshold : public EventSystemTest, public testing::WithParamInterface<ThresholdCase> {};

// The threshold is 10 pixels at 160 dpi and grows in proportion: 20 at 320 and 30 at 480. Reaching
// it exactly starts the drag, while half a pixel less does not.
TEST_P(DragThreshold, ScalesWithTheScreenDensity) {
  const ThresholdCase& c = GetParam();
  app.GetScreen().SetDpi(c.Dpi);
  MakeCrate();
  MoveTo(Centre);
  Press();
  Step();
  MoveTo(Centre + glm::vec2(0, c.Distance));
  Step();
  // Only the start of the drag matters here, so the rest of the journal is not compared.
  const bool began = std::find(journal.begin(), journal.end(), "crate.beginDrag") != journal.end();
  EXPECT_EQ(began, c.Drags) << Events().DragThresholdPixels();
}

INSTANTIATE_TEST_SUITE_P(Table, DragThreshold,
                         testing::Values(ThresholdCase{160, 9.5f, false}, ThresholdCase{160, 10, true},
                                         ThresholdCase{320, 19.5f, false}, ThresholdCase{320, 20, true},
                                         ThresholdCase{480, 29.5f, false}, ThresholdCase{480, 30, true}));

// Input given while the system is disabled is not replayed later. Hover was not tracked either, so
// the enter arrives with the first click after enabling.
TEST_F(EventSystemTest, ADisabledEventSystemSendsNothing) {
  MakeCrate();
  Events().SetEnabled(false);
  ClickAt(Centre);
  EXPECT_TRUE(journal.empty());
  Events().SetEnabled(true);
  ClickAt(Centre);
  EXPECT_EQ(journal, (Journal{"crate.enter", "crate.down", "crate.up", "crate.click"}));
}

// Counts the casts the event system asks for; it finds nothing itself.
class CastCounter : public Engine::IRaycaster {
 public:
  // Grows for the whole test; CastsOver takes the difference of two readings.
  int casts = 0;
  void Raycast(const PointerEventData&, std::vector<Engine::RaycastResult>&) override { ++casts; }
  bool IsUI() const override { return false; }
};

// A mouse resting over a crate and a UI button, with the casts counted.
class RestingPointer : public EventSystemTest {
 protected:
  RestingPointer() {
    crate = &MakeCrate().GetGameObject();
    Engine::UI::Canvas& canvas = MakeCanvas("Canvas");
    // Offset by 200 with a half-width of 50, the button starts well clear of the resting pointer.
    button = &MakeImage(canvas.GetGameObject(), "Button", {100, 100}, {200, 0}).GetGameObject();
    button->AddComponent<Recorder>(journal, "button");
    app.Raycasters().Add(counter);
    MoveTo(Centre);
    // Lets the hover and the casts caused by building the scene settle; the crate's enter is then
    // dropped from the journal.
    Step(3);
    journal.clear();
  }
  // The counter is a member of this fixture and is destroyed before the application in the base,
  // so it must leave the raycaster list first.
  ~RestingPointer() override { app.Raycasters().Remove(counter); }

  // Casts over the next frame.
  int CastsOver(int frames = 1) {
    const int before = counter.casts;
    Step(frames);
    return counter.casts - before;
  }

  CastCounter counter;
  // The scene owns these objects; the pointers are for use only while the objects live.
  Engine::GameObject* crate = nullptr;
  Engine::GameObject* button = nullptr;
};

// The cases share one scene and run in order, so their changes add up: the button hidden in one
// case is still hidden when it is resized in the next.
TEST_F(RestingPointer, IsCastAgainOnlyAfterThePointerOrTheSceneChanged) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
    bool Casts;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a world object moved", [this] { crate->GetTransform().SetPosition({0.5f, 0, 0}); }, true},
      {"an object made", [this] { Make("Marker"); }, true},
      {"a component disabled", [this] { button->GetComponent<Recorder>()->SetEnabled(false); }, true},
      {"an object hidden", [this] { button->SetActive(false); }, true},
      {"a rect resized", [this] { Engine::UI::RectTransform::Of(*button).SetSizeDelta({50, 50}); }, true},
      {"the screen resized", [this] { app.GetScreen().SetSize(600, 900); }, true},
      {"the pointer moved", [this] { MoveTo(Centre + glm::vec2(1, 0)); }, true},
      {"the button pressed", [this] { Press(); }, true},
      {"the wheel scrolled", [this] { app.GetInput().AddMouseScroll({0, 1}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    // Whether there was a cast matters, not how many.
    EXPECT_EQ(CastsOver() > 0, c.Casts);
    // Ends the press of the one case that made it. The two frames after it absorb casts that the
    // release itself may cause.
    Release();
    Step(2);
    // Three quiet frames show that a change does not leave casting switched on.
    EXPECT_EQ(CastsOver(3), 0) << "rests again";
  }
}

TEST_F(RestingPointer, EnterAndExitFollowWhatComesAndGoesUnderIt) {
  // Gives the object that was hit, or null when nothing is under the pointer; it may be a child of
  // the one with the handler.
  const auto hoveredBy = [this] { return Events().PrimaryPointer().PointerEnter.Get(); };
  ASSERT_EQ(hoveredBy(), &crate->GetChild(0)) << "over the crate's body";

  // From here on the mouse stays still: the events come from scene changes alone.
  crate->GetTransform().SetPosition({20, 0, 0});  // moves out from under the pointer
  Step();
  EXPECT_EQ(journal, (Journal{"crate.exit"}));
  EXPECT_EQ(hoveredBy(), nullptr);

  journal.clear();
  Engine::UI::RectTransform::Of(*button).SetAnchoredPosition({0, 0});  // the button slides in under it
  Step();
  EXPECT_EQ(journal, (Journal{"button.enter"}));

  journal.clear();
  button->SetActive(false);  // its handlers are off with it, so no exit reaches them
  Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(hoveredBy(), nullptr);

  journal.clear();
  // Hiding cleared the hover, so showing the button again counts as a new enter.
  button->SetActive(true);
  Step();
  EXPECT_EQ(journal, (Journal{"button.enter"}));

  journal.clear();
  // Destroy only marks the object. It is freed when the next frame ends, so a second frame is
  // needed to see the pointer let go, and the button pointer must not be used after that.
  Engine::Object::Destroy(button);
  Step();  // freed at the end of this frame
  Step();
  EXPECT_TRUE(journal.empty()) << "a freed object gets no exit";
  EXPECT_EQ(hoveredBy(), nullptr);

  crate->GetTransform().SetPosition({0, 0, 0});  // and the crate comes back
  Step();
  EXPECT_EQ(journal, (Journal{"crate.enter"}));
}

// The raycaster keeps the canvas's ray-cast targets between casts; what comes over the
// resting pointer, turns its raycast target on or off, or is reordered still decides what the
// pointer is over.
TEST_F(RestingPointer, KeptTargetsFollowTheGraphicsComingAndGoing) {
  const auto hoveredBy = [this] { return Events().PrimaryPointer().PointerEnter.Get(); };
  // Slides the button under the pointer, so that the cover has something to give way to.
  Engine::UI::RectTransform::Of(*button).SetAnchoredPosition({0, 0});
  Step();
  ASSERT_EQ(hoveredBy(), button);

  // Made as a later sibling of the button and of the same size, so it is drawn over it and hides
  // it fully.
  Engine::UI::Image& cover = MakeImage(*button->GetParent(), "Cover", {100, 100}, {0, 0});
  Engine::GameObject* covering = &cover.GetGameObject();
  struct Case {
    const char* Name;
    std::function<void()> Change;
    // The object the pointer should be over once the change has taken effect.
    Engine::GameObject* Over;
  };
  // Each case builds on the state left by the one before, alternating between cover and button.
  // Destroying comes last because the other changes use the cover.
  const std::vector<Case> cases = {
      {"made over it", [] {}, covering},
      {"raycast target off", [&cover] { cover.SetRaycastTarget(false); }, button},
      {"raycast target on", [&cover] { cover.SetRaycastTarget(true); }, covering},
      {"moved under it", [&cover] { cover.GetTransform().SetAsFirstSibling(); }, button},
      {"moved over it", [&cover] { cover.GetTransform().SetAsLastSibling(); }, covering},
      {"disabled", [&cover] { cover.SetEnabled(false); }, button},
      {"enabled", [&cover] { cover.SetEnabled(true); }, covering},
      {"destroyed", [covering] { Engine::Object::Destroy(covering); }, button},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    // Two frames, because a destroyed object is freed at the end of the first and the hover can
    // follow in the second.
    Step(2);
    EXPECT_EQ(hoveredBy(), c.Over);
  }
}

}  // namespace
