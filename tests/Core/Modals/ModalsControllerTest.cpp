/*
 * Drives the modal controller inside a headless application: templates are written as JSON, modals
 * are opened from them, and the stack, draw orders, names, log and injected arguments are checked.
 * The registry settings and templates a test needs are in place before Start() builds the scope.
 * Opening hands back the modal at once, but it joins the stack only when a later Step() starts it,
 * so most stack checks follow a Step(). Behaviour types are looked up through ModalsInfo, which
 * maps a type to a template name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Modals/IModalsController.h"
#include "Core/Modals/ModalsControllerUtility.h"
#include "Core/Serialization/TypeRegistry.h"
#include "Engine/DI/Resolver.h"
#include "Engine/DI/TypeName.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Ref.h"
#include "Engine/Scene/ComponentRegistry.h"
#include "Core/Modals/ModalsFixture.h"

namespace ModalsControllerTests {

using Core::Modals::IModal;
using Core::Modals::UI::CanvasModal;
using ModalsTesting::ModalsFixture;

// Two classes behind one interface: an argument can then be unique by its class and still
// ambiguous by IPayload.
class IPayload {
 public:
  virtual ~IPayload() = default;
};
class Payload : public IPayload {};
class Extra : public IPayload {};

// Records what its modal's scope offers it.
class ArgumentProbe : public Engine::Component {
 public:
  // TryResolve is used so that a type the scope does not offer is recorded as null and the cases
  // can compare it.
  void Inject(Engine::DI::Resolver& resolver) {
    payload = resolver.TryResolve<Payload>();
    extra = resolver.TryResolve<Extra>();
    anyPayload = resolver.TryResolve<IPayload>();
    modal = resolver.TryResolve<IModal>();
    canvasModal = resolver.TryResolve<CanvasModal>();
  }
  Payload* payload = nullptr;
  Extra* extra = nullptr;
  IPayload* anyPayload = nullptr;
  IModal* modal = nullptr;
  CanvasModal* canvasModal = nullptr;
};

class MarkerA : public Engine::Component {};
class MarkerB : public Engine::Component {};

// The text is spliced in right after the CanvasModal entry, so components must be empty or begin
// with a comma, as in `, {"type": "MarkerA"}`.
std::string ModalWith(const std::string& components) {
  return R"({"name": "Modal", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasModal"})" +
         components + "]}";
}

class ModalsController : public ModalsFixture {
 protected:
  // The first three names are what the "type" fields of the templates refer to. gtest builds a new
  // fixture for each test, so all of these registrations run again every time.
  ModalsController() {
    app.Components().Register<ArgumentProbe>("ArgumentProbe");
    app.Components().Register<MarkerA>("MarkerA");
    app.Components().Register<MarkerB>("MarkerB");
    Core::Serialization::TypeRegistry::Loaded().Register<Payload, IPayload>("Tests.Modals");
    Core::Serialization::TypeRegistry::Loaded().Register<Extra, IPayload>("Tests.Modals");
    Core::Serialization::TypeRegistry::Loaded().Register<MarkerA, Engine::Component>("Tests.Modals");
  }

  // Orders come out in stack order, bottom first, so three open modals with the default settings
  // give 1000, 1100, 1200.
  std::vector<int> DrawOrders() const {
    std::vector<int> orders;
    for (const IModal* modal : controller->Stack()) orders.push_back(modal->DrawOrder());
    return orders;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const IModal* modal : controller->Stack()) names.push_back(modal->ModalObject().GetName());
    return names;
  }
};

// A modal enters the stack when it starts; draw orders and names follow the stack, and popping
// the middle one moves the top one down.
TEST_F(ModalsController, StacksModalsByDrawOrderAndRenumbersAfterThePop) {
  Start();
  int changes = 0;
  // Subscribed before the first Open(), so the pushes are counted from zero.
  const Engine::Subscription counting =
      Engine::Subscribe(controller->OnStackChanged, [&](const std::vector<CanvasModal*>&) { ++changes; });
  CanvasModal& bottom = Open();
  CanvasModal& middle = Open();
  CanvasModal& top = Open();
  // The three modals exist by now, but none has started.
  EXPECT_TRUE(controller->Stack().empty());

  Step();
  EXPECT_EQ(controller->TypedStack(), (std::vector<CanvasModal*>{&bottom, &middle, &top}));
  EXPECT_EQ(DrawOrders(), (std::vector<int>{1000, 1100, 1200}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Modal(0)", "Modal(1)", "Modal(2)"}));
  EXPECT_EQ(controller->StackTop(), &top);
  // One change for each modal that started, although all three did so within one Step().
  EXPECT_EQ(changes, 3);

  // Taken before Hide(), because the plain reference must not be used once the modal is destroyed;
  // the Ref can still be asked.
  const Engine::Ref<CanvasModal> gone(&middle);
  middle.Hide();
  Step();
  EXPECT_FALSE(gone.IsAlive());
  // The top modal moves from index 2 to index 1, so its order falls from 1200 to 1100 and its name
  // from Modal(2) to Modal(1).
  EXPECT_EQ(DrawOrders(), (std::vector<int>{1000, 1100}));
  EXPECT_EQ(top.GetGameObject().GetName(), "Modal(1)");
  // The pop adds one change to the three; renumbering the modal above raises none of its own.
  EXPECT_EQ(changes, 4);
}

TEST_F(ModalsController, DrawOrdersFollowTheRegistrySettings) {
  // The first number is the order of the bottom modal and the second the step between neighbours:
  // 500 + 0 * 20 = 500, then 500 + 1 * 20 = 520.
  info->SetDrawOrders(500, 20);
  Start();
  Open();
  Open();
  Step();
  EXPECT_EQ(DrawOrders(), (std::vector<int>{500, 520}));
}

// A modal that has not started is not in the stack: popping it renumbers nothing, but the
// stack change is still announced.
TEST_F(ModalsController, PopOfAModalNotInTheStackStillRaisesTheChange) {
  Start();
  Open();
  Open();
  Step();
  // No Step() follows, so this third modal stays outside the stack of two.
  CanvasModal& pending = Open();
  int changes = 0;
  const Engine::Subscription counting =
      Engine::Subscribe(controller->OnStackChanged, [&](const std::vector<CanvasModal*>& stack) {
        ++changes;
        EXPECT_EQ(stack.size(), 2u);
      });
  controller->Pop(pending);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DrawOrders(), (std::vector<int>{1000, 1100}));
}

// A behaviour maps to its template only while exactly one template root carries it once.
TEST_F(ModalsController, RegistersOnlyBehavioursCarriedByOneTemplate) {
  WriteTemplate("A", ModalWith(R"(, {"type": "MarkerA"})"));
  WriteTemplate("B", ModalWith(R"(, {"type": "MarkerB"})"));
  WriteTemplate("B2", ModalWith(R"(, {"type": "MarkerB"})"));
  WriteTemplate("Twice", ModalWith(R"(, {"type": "MarkerA"}, {"type": "MarkerA"})"));
  struct Case {
    std::vector<std::string> templates;
    std::string markerATemplate;  // empty: not registered
    std::string markerBTemplate;
  };
  // MarkerA is unique in the first two lists. In the third a single template carries it twice, and
  // in the fourth both A and Twice carry it, so neither list maps it. B2 makes MarkerB ambiguous
  // in the second list.
  const std::vector<Case> cases = {
      {{"A", "B"}, "A", "B"},
      {{"A", "B", "B2"}, "A", ""},
      {{"Twice", "B"}, "", "B"},
      {{"A", "", "Twice"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.templates));
    // A registry of its own for each case, so no list can influence the next one.
    Core::Modals::ModalsInfo registry;
    registry.SetModalTemplates(c.templates);
    std::string found;
    EXPECT_EQ(registry.TryGet<MarkerA>(found) ? found : "", c.markerATemplate);
    // Cleared so that a lookup which succeeds without writing a name would not pass with the one
    // left by MarkerA.
    found.clear();
    EXPECT_EQ(registry.TryGet<MarkerB>(found) ? found : "", c.markerBTemplate);
    // Every template carries a CanvasModal, so it names none of them.
    EXPECT_FALSE(registry.TryGet<CanvasModal>(found));
  }
}

TEST_F(ModalsController, ShowByBehaviourUsesTheRegistryAndReportsAnUnknownOne) {
  WriteTemplate("A", ModalWith(R"(, {"type": "MarkerA"})"));
  WriteTemplate("B", ModalWith(R"(, {"type": "MarkerB"})"));
  WriteTemplate("B2", ModalWith(R"(, {"type": "MarkerB"})"));
  info->SetModalTemplates({"A", "B", "B2"});
  Start();

  // Showing by type returns the behaviour found on the new modal, not the modal itself.
  Engine::Component* shown = controller->Show(typeid(MarkerA), {});
  ASSERT_NE(dynamic_cast<MarkerA*>(shown), nullptr);

  // MarkerB sits on both B and B2, and an ambiguous behaviour is reported just like one that no
  // template has.
  EXPECT_EQ(controller->Show(typeid(MarkerB), {}), nullptr);
  EXPECT_THAT(log.Errors(),
              testing::ElementsAre("Unknown modal with behaviour '" + Engine::DI::TypeName<MarkerB>() + "'"));
}

TEST_F(ModalsController, ReactionsRunForModalsShownByTypeAndAReusableModalIsReturnedAgain) {
  WriteTemplate("A", ModalWith(R"(, {"type": "MarkerA"})"));
  WriteTemplate("ReusableA", R"({"name": "Modal", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasModal", "isReusable": true}, {"type": "MarkerA"}]})");
  // ReusableA is left out of the registry, so MarkerA maps to A alone; ReusableA is opened by its
  // name further down.
  info->SetModalTemplates({"A"});
  Start();
  std::vector<MarkerA*> reacted;
  const Engine::ListenerId reaction =
      controller->ListenShow<MarkerA>([&](IModal&, MarkerA& marker) { reacted.push_back(&marker); });

  auto* first = controller->Show<MarkerA>("A");
  ASSERT_NE(first, nullptr);
  // The reaction has run before Show returns; no Step() is needed.
  EXPECT_EQ(reacted, std::vector<MarkerA*>{first});

  // Not reusable: a second request makes another modal.
  Step();
  // The first modal is still open here, which would allow it to be handed out again if its
  // template were marked reusable.
  auto* second = dynamic_cast<MarkerA*>(controller->Show(typeid(MarkerA), {}));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(reacted.size(), 2u);

  // A reusable open modal with the behaviour is handed out as it is: no reaction, no new modal.
  auto* reusable = controller->Show<MarkerA>("ReusableA");
  Step();
  // Three are open: first, second and the reusable one. The count is compared after another
  // Step(), since a modal made by mistake would join the stack only then.
  const std::size_t open = controller->Stack().size();
  EXPECT_EQ(controller->Show(typeid(MarkerA), {}), reusable);
  Step();
  EXPECT_EQ(controller->Stack().size(), open);
  // Two modals from A and one from ReusableA; handing the last one out again added nothing.
  EXPECT_EQ(reacted.size(), 3u);

  // Once the listener is forgotten, a further modal with the same behaviour leaves the count at 3.
  EXPECT_TRUE(controller->ForgetShow<MarkerA>(reaction));
  controller->Show<MarkerA>("A");
  EXPECT_EQ(reacted.size(), 3u);
}

TEST_F(ModalsController, TheUtilityShowsByBehaviourAndHandsOutTheModal) {
  WriteTemplate("A", ModalWith(R"(, {"type": "MarkerA"})"));
  info->SetModalTemplates({"A"});
  Start();
  using Utility = Core::Modals::ModalsControllerUtility;
  MarkerA* marker = Utility::Show<MarkerA>(*controller);
  EXPECT_NE(marker, nullptr);

  IModal* modal = nullptr;
  // On success both outputs are filled: the behaviour, and the modal that sits on the same object.
  ASSERT_TRUE(Utility::TryShow<MarkerA>(*controller, marker, modal));
  EXPECT_EQ(modal, static_cast<IModal*>(marker->GetComponent<CanvasModal>()));

  CanvasModal* canvasModal = nullptr;
  // The second template argument picks the type in which the modal is returned. The extra
  // parentheses keep the macro from splitting its argument at the comma between the template
  // arguments.
  ASSERT_TRUE((Utility::TryShow<MarkerA, CanvasModal>(*controller, marker, canvasModal)));
  EXPECT_EQ(canvasModal, marker->GetComponent<CanvasModal>());

  MarkerB* missing = nullptr;
  EXPECT_FALSE(Utility::TryShow<MarkerB>(*controller, missing, modal));
  // modal still held the pointer from the successful call, so this shows that a failure overwrites
  // the output with null.
  EXPECT_EQ(modal, nullptr);
}

TEST_F(ModalsController, AComponentTheTemplateLacksIsReportedAndTheModalStaysOpen) {
  Start();
  // The template is found and the modal is created; only the requested component is absent, so
  // null here does not mean that nothing was opened.
  EXPECT_EQ(controller->Show<MarkerA>("Modal"), nullptr);
  EXPECT_THAT(log.Errors(), testing::ElementsAre("Modal Modal has no " + Engine::DI::TypeName<MarkerA>()));
  Step();
  EXPECT_EQ(controller->Stack().size(), 1u);
}

// Arguments reach the modal's components by the types only one of them has.
TEST_F(ModalsController, ArgumentsAreInjectableByTheTypesOnlyOneOfThemHas) {
  WriteTemplate("Probe", ModalWith(R"(, {"type": "ArgumentProbe"})"));
  Start();
  // These must outlive the cases: the probe is expected to receive these very objects, and
  // addresses are compared, not contents.
  Payload first;
  Payload second;
  Extra extra;
  struct Case {
    const char* name;
    Core::Modals::ModalArguments arguments;
    Payload* payload;
    Extra* extra;
    IPayload* anyPayload;
  };
  // Two Payloads make both Payload and IPayload ambiguous, so neither resolves. A Payload with an
  // Extra is unique by class, but both are an IPayload, so only the interface lookup gives null.
  const std::vector<Case> cases = {
      {"one payload", {first}, &first, nullptr, &first},
      {"two of one class", {first, second}, nullptr, nullptr, nullptr},
      {"two classes, one interface", {first, extra}, &first, &extra, nullptr},
      {"none", {}, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Injection is over by the time Show returns, so the fields can be read without a Step().
    auto* probe = controller->Show<ArgumentProbe>("Probe", c.arguments);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->payload, c.payload);
    EXPECT_EQ(probe->extra, c.extra);
    EXPECT_EQ(probe->anyPayload, c.anyPayload);
    auto* modal = probe->GetComponent<CanvasModal>();
    // The modal offers itself as well, by interface and by class, whatever the arguments are; each
    // probe sees the modal on its own object.
    EXPECT_EQ(probe->modal, static_cast<IModal*>(modal));
    EXPECT_EQ(probe->canvasModal, modal);
  }
  // An ambiguous or absent argument is not an error: it stays unresolved and nothing is logged.
  EXPECT_THAT(log.messages, testing::IsEmpty());
}

TEST_F(ModalsController, StartShowsTheInitialModal) {
  // Set before Start(), which opens this modal without a call to Show from the test; like any
  // other, it enters the stack in the next Step().
  info->SetInitialModalTemplate("Modal");
  Start();
  Step();
  EXPECT_EQ(controller->Stack().size(), 1u);
}

}  // namespace ModalsControllerTests
