/*
 * Checks when a built scope creates its entry points and in which order it calls them. The Driven
 * helpers resolve one shared Journal from the container and append "<name>.<call>" to it, so a
 * test compares a single ordered list of strings. The fixture lends its own journal to the
 * builder; a test then builds a scope, drives it by hand with FixedTick, Tick and LateTick, and
 * empties the journal with Take between phases. Builder() has to run before Build wherever a
 * Driven type is made, because it is what registers the journal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/ContainerBuilder.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace EntryPointTests {

using namespace Engine::DI;

struct Journal {
  std::vector<std::string> Lines;
  void Add(const std::string& name, const char* what) { Lines.push_back(name + "." + what); }
};

// Implements every entry-point interface and records each call.
class Driven : public IInitializable,
               public IStartable,
               public ITickable,
               public ILateTickable,
               public IFixedTickable,
               public IDisposable {
 public:
  // The reference is kept for the object's whole life, and Dispose still writes through it while
  // the scope is torn down, so the journal has to outlive the scope.
  Driven(Resolver& resolver, std::string id) : journal(resolver.Resolve<Journal>()), name(std::move(id)) {
    journal.Add(name, "new");
  }
  void Initialize() override { journal.Add(name, "Initialize"); }
  void Start() override { journal.Add(name, "Start"); }
  void Tick() override { journal.Add(name, "Tick"); }
  void LateTick() override { journal.Add(name, "LateTick"); }
  void FixedTick() override { journal.Add(name, "FixedTick"); }
  void Dispose() override { journal.Add(name, "Dispose"); }

 private:
  Journal& journal;
  std::string name;
};

// Separate types rather than one type with an id, so that a test can register, expose and resolve
// each on its own.
struct A : Driven {
  explicit A(Resolver& r) : Driven(r, "A") {}
};
struct B : Driven {
  explicit B(Resolver& r) : Driven(r, "B") {}
};
struct C : Driven {
  explicit C(Resolver& r) : Driven(r, "C") {}
};

class EntryPoints : public testing::Test {
 protected:
  // Registers the journal on each call, so a test goes through it once and uses the builder member
  // for its further registrations.
  ContainerBuilder& Builder() {
    builder.RegisterInstance(journal);
    return builder;
  }
  // Leaves the list empty, so the next expectation sees only what happened since this call.
  std::vector<std::string> Take() { return std::exchange(journal.Lines, {}); }

  Journal journal;
  ContainerBuilder builder;
};

TEST_F(EntryPoints, CallbacksThenInitializeThenStartOnFirstFrameThenTicks) {
  // AsSelf is needed besides the interfaces because the second callback resolves A by its class.
  Builder().Register<A>().AsImplementedInterfaces().AsSelf();
  builder.RegisterEntryPoint<B>();
  builder.RegisterBuildCallback([this](Resolver&) { journal.Lines.push_back("callback 1"); });
  builder.RegisterBuildCallback([this](Resolver& r) {
    journal.Lines.push_back("callback 2");
    r.Resolve<A>();
  });
  auto scope = builder.Build();
  // A is made inside callback 2, which asks for it; B is made only after both callbacks. Both
  // exist before the first Initialize.
  EXPECT_EQ(Take(), (std::vector<std::string>{"callback 1", "callback 2", "A.new", "B.new", "A.Initialize",
                                              "B.Initialize"}));
  EXPECT_FALSE(scope->IsStarted());

  // The first tick of whichever kind sets off the pending Start calls, and A and B have both
  // started before either gets its FixedTick.
  scope->FixedTick();
  scope->Tick();
  scope->LateTick();
  EXPECT_TRUE(scope->IsStarted());
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "B.Start", "A.FixedTick", "B.FixedTick", "A.Tick", "B.Tick",
                                              "A.LateTick", "B.LateTick"}));
  scope->Tick();
  scope->Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Tick", "B.Tick", "A.Tick", "B.Tick"}));

  // Disposal runs in reverse: A came first, so B is disposed first.
  scope.reset();
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Dispose", "A.Dispose"}));
}

TEST_F(EntryPoints, StartRunsOnceWhicheverTickComesFirst) {
  Builder().RegisterEntryPoint<A>();
  auto scope = builder.Build();
  // Drops A.new and A.Initialize, which Build has logged.
  Take();
  scope->Tick();
  scope->FixedTick();
  scope->Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "A.Tick", "A.FixedTick", "A.Tick"}));
}

struct DriveCase {
  // Also becomes the suffix of the test name, where gtest accepts only letters, digits and
  // underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*configure)(ContainerBuilder&);
  std::vector<std::string> calls;  // after one full frame
};

// Found by gtest through argument-dependent lookup; failures then show the case name instead of
// the struct's bytes.
void PrintTo(const DriveCase& test, std::ostream* out) { *out << test.name; }

class EntryPointExposure : public EntryPoints, public testing::WithParamInterface<DriveCase> {};

TEST_P(EntryPointExposure, ScopeDrivesWhatIsExposedAsAnEntryPoint) {
  GetParam().configure(Builder());
  auto scope = builder.Build();
  scope->FixedTick();
  scope->Tick();
  scope->LateTick();
  // Destroyed before the comparison, so that Dispose is part of the recorded calls.
  scope.reset();
  EXPECT_EQ(Take(), GetParam().calls);
}

// The journal is not emptied after Build, so the lists begin with construction. The empty list of
// the first case therefore means that A was not even created, since its constructor would have
// logged "A.new".
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryPointExposure,
    testing::Values(
        DriveCase{"SelfOnlyIsNotDriven", [](ContainerBuilder& b) { b.Register<A>().AsSelf(); }, {}},
        DriveCase{"OneInterfaceOnly",
                  [](ContainerBuilder& b) { b.Register<A>().As<ITickable>(); },
                  {"A.new", "A.Tick"}},
        DriveCase{"ImplementedInterfaces",
                  [](ContainerBuilder& b) { b.Register<A>().AsImplementedInterfaces(); },
                  {"A.new", "A.Initialize", "A.Start", "A.FixedTick", "A.Tick", "A.LateTick", "A.Dispose"}},
        DriveCase{"ListedEntryInterfacesOnly",
                  [](ContainerBuilder& b) { b.Register<C>().AsSelf().As<IStartable, IDisposable>(); },
                  {"C.new", "C.Start", "C.Dispose"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EntryPoints, ExistingInstanceExposedAsTickableIsTicked) {
  struct Counter : ITickable {
    int Ticks = 0;
    void Tick() override { ++Ticks; }
  };
  Counter counter;
  // Goes to the builder member directly: Counter does not use the journal.
  builder.RegisterInstance(counter).AsImplementedInterfaces().AsSelf();
  auto scope = builder.Build();
  scope->Tick();
  scope->Tick();
  EXPECT_EQ(counter.Ticks, 2);
}

TEST_F(EntryPoints, EntryPointIsNotResolvableAsItselfUnlessExposed) {
  Builder().RegisterEntryPoint<A>();
  builder.RegisterEntryPoint<B>().AsSelf();
  auto scope = builder.Build();
  // RegisterEntryPoint alone exposes the interfaces but not the class, and TryResolve answers null
  // for that instead of throwing.
  EXPECT_EQ(scope->TryResolve<A>(), nullptr);
  EXPECT_NE(scope->TryResolve<B>(), nullptr);
}

TEST_F(EntryPoints, ChildScopeDrivesOnlyItsOwn) {
  Builder().RegisterEntryPoint<A>();
  auto root = builder.Build();
  ContainerBuilder childBuilder;
  childBuilder.RegisterEntryPoint<B>();
  // The child registers no journal of its own; B's constructor finds it through the parent scope.
  auto child = childBuilder.Build(*root);
  Take();
  child->Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Start", "B.Tick"}));
  child.reset();
  root->Tick();
  // A.Start shows up only now: ticking the child did not start the root's entry points.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Dispose", "A.Start", "A.Tick"}));
}

// Stops the frame: the scope it belongs to goes away mid-tick, as a scene change would do it.
class SceneChanger : public ITickable {
 public:
  explicit SceneChanger(Resolver& resolver) : scope(resolver.GetScope()) {}
  // Disposes the scope that is making this very call.
  void Tick() override { scope.Dispose(); }

 private:
  Scope& scope;
};

TEST_F(EntryPoints, DisposingDuringATickSkipsTheRestOfTheFrame) {
  // Registered ahead of B, so its Tick comes before B's turn.
  Builder().Register<SceneChanger>().AsImplementedInterfaces();
  builder.Register<B>().AsImplementedInterfaces();
  auto scope = builder.Build();
  Take();
  scope->Tick();
  EXPECT_TRUE(scope->IsDisposed());
  // B was started, but B.Tick is missing: the scope was disposed between the two tickables.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Start", "B.Dispose"}));
  // The unique_ptr still holds the disposed scope, and ticking it calls nothing.
  scope->Tick();
  EXPECT_TRUE(Take().empty());
}

// Eager resolution in a chosen order: each constructor writes its name.
template <char Name>
struct Named {
  explicit Named(Resolver& resolver) { resolver.Resolve<Journal>().Lines.push_back(std::string(1, Name)); }
};

TEST_F(EntryPoints, BuildCallbackResolvesInItsOwnOrderBeforeInitialize) {
  Builder().Register<Named<'x'>>();
  builder.Register<Named<'y'>>();
  builder.Register<Named<'z'>>().Eager();
  builder.Register<A>().AsImplementedInterfaces();
  builder.RegisterBuildCallback([](Resolver& r) {
    r.Resolve<Named<'y'>>();
    r.Resolve<Named<'x'>>();
    r.Resolve<Named<'z'>>();  // already made by Eager(): not made again
  });
  auto scope = builder.Build();
  // Registration order was x, y, z. The eager z is made before the callback, then y and x follow
  // the callback's order, and A comes last.
  EXPECT_EQ(Take(), (std::vector<std::string>{"z", "y", "x", "A.new", "A.Initialize"}));
}

}  // namespace
