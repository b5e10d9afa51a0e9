/*
 * Checks how parent and child scopes share, hide and destroy what they create. The fixture builds
 * a root holding a journal, a lazily made Service<1> and a clock; children are built on top of it
 * by a helper. Services write a line when made and when destroyed, so the order of the journal's
 * lines is the evidence for creation order, ownership and disposal order. Most tests clear the
 * journal after setup so that only the step under test is compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/DI/ContainerBuilder.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace ScopeHierarchyTests {

using namespace Engine::DI;

// Wraps the list in a type of its own that can be resolved; registered in the root, it is also
// found by services in child scopes.
struct Journal {
  std::vector<std::string> Lines;
};

// Records its construction and destruction; Id tells the registrations apart.
template <int Id>
class Service {
 public:
  explicit Service(Resolver& resolver) : journal(resolver.Resolve<Journal>()) {
    journal.Lines.push_back("new " + std::to_string(Id));
  }
  // Writes during scope disposal, so the journal must outlive the scopes.
  ~Service() { journal.Lines.push_back("delete " + std::to_string(Id)); }

 private:
  Journal& journal;
};

// Made after its dependency, so it must go first.
class Dependent {
 public:
  explicit Dependent(Resolver& resolver) : journal(resolver.Resolve<Journal>()) {
    // Resolved before this object's own line is written, so "new 1" comes ahead of "new
    // dependent".
    resolver.Resolve<Service<1>>();
    journal.Lines.push_back("new dependent");
  }
  ~Dependent() { journal.Lines.push_back("delete dependent"); }

 private:
  Journal& journal;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual int Now() const = 0;
};
// The time works as a label: 1 is the root's clock, 2 the child's.
struct FixedClock : IClock {
  explicit FixedClock(int time) : value(time) {}
  int Now() const override { return value; }
  int value;
};

class Scopes : public testing::Test {
 protected:
  Scopes() {
    ContainerBuilder builder;
    builder.RegisterInstance(journal);
    builder.Register<Service<1>>();
    // Passing a unique_ptr gives the clock to the scope, unlike the journal above, which the
    // fixture keeps.
    builder.RegisterInstance(std::make_unique<FixedClock>(1)).As<IClock>();
    root = builder.Build();
  }

  // Takes a plain function pointer, so only lambdas without captures fit. With no argument the
  // child has no registrations of its own and answers from the root.
  std::unique_ptr<Scope> Child(void (*configure)(ContainerBuilder&) = nullptr) {
    ContainerBuilder builder;
    if (configure != nullptr) configure(builder);
    return builder.Build(*root);
  }

  Journal journal;
  std::unique_ptr<Scope> root;
};

TEST_F(Scopes, ChildSeesParentAndParentDoesNotSeeChild) {
  auto child = Child([](ContainerBuilder& b) { b.Register<Service<2>>(); });
  EXPECT_EQ(child->Parent(), root.get());
  EXPECT_EQ(&child->Resolve<Service<1>>(), &root->Resolve<Service<1>>());
  EXPECT_NE(child->TryResolve<Service<2>>(), nullptr);
  EXPECT_EQ(root->TryResolve<Service<2>>(), nullptr);
  // For a missing type TryResolve returns null, while Resolve throws.
  EXPECT_THROW(root->Resolve<Service<2>>(), UnregisteredTypeError);
}

TEST_F(Scopes, ChildRegistrationHidesParentsAndResolveAllListsRootFirst) {
  auto child = Child([](ContainerBuilder& b) { b.RegisterInstance(std::make_unique<FixedClock>(2)).As<IClock>(); });
  EXPECT_EQ(child->Resolve<IClock>().Now(), 2);
  EXPECT_EQ(root->Resolve<IClock>().Now(), 1);
  std::vector<int> seen;
  for (IClock* clock : child->ResolveAll<IClock>()) seen.push_back(clock->Now());
  // Hiding affects only the single lookup; listing still includes the parent's clock, ahead of the
  // child's.
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(Scopes, ParentSingletonIsCreatedInTheParentEvenWhenAChildAsksFirst) {
  auto child = Child();
  Service<1>& fromChild = child->Resolve<Service<1>>();
  child.reset();
  // The reference obtained through the child stays valid after the child is gone, because the root
  // owns the object.
  EXPECT_EQ(&root->Resolve<Service<1>>(), &fromChild);
  EXPECT_EQ(journal.Lines, std::vector<std::string>{"new 1"});
}

TEST_F(Scopes, DisposingAChildDestroysOnlyItsOwnSingletonsNewestFirst) {
  root->Resolve<Service<1>>();
  auto child = Child([](ContainerBuilder& b) {
    b.Register<Service<2>>();
    b.Register<Dependent>();
    b.Register<Service<3>>();
  });
  // Created in the reverse of the registration order, so the expected deletions (2, dependent, 3)
  // can only follow from creation order.
  child->Resolve<Service<3>>();
  child->Resolve<Dependent>();
  child->Resolve<Service<2>>();
  journal.Lines.clear();

  child->Dispose();
  EXPECT_TRUE(child->IsDisposed());
  EXPECT_EQ(journal.Lines, (std::vector<std::string>{"delete 2", "delete dependent", "delete 3"}));
  // Dispose leaves the Scope object in place: it can still be queried, but resolving from it
  // throws.
  EXPECT_THROW(child->Resolve<Service<2>>(), DisposedScopeError);

  journal.Lines.clear();
  EXPECT_NE(root->TryResolve<Service<1>>(), nullptr);
  EXPECT_EQ(root->Resolve<IClock>().Now(), 1);
  EXPECT_TRUE(journal.Lines.empty());  // nothing of the parent was remade or destroyed
}

TEST_F(Scopes, DependencyOutlivesWhatWasMadeFromIt) {
  ContainerBuilder builder;
  builder.RegisterInstance(journal);
  builder.Register<Service<1>>();
  builder.Register<Dependent>();
  auto scope = builder.Build();
  scope->Resolve<Dependent>();
  scope.reset();
  EXPECT_EQ(journal.Lines,
            (std::vector<std::string>{"new 1", "new dependent", "delete dependent", "delete 1"}));
}

TEST_F(Scopes, DisposingTheParentDisposesLiveChildrenFirst) {
  // Eager creates the service during Build, so each child owns a live object without a resolve
  // call.
  auto first = Child([](ContainerBuilder& b) { b.Register<Service<2>>().Eager(); });
  auto second = Child([](ContainerBuilder& b) { b.Register<Service<3>>().Eager(); });
  root->Resolve<Service<1>>();
  journal.Lines.clear();

  root->Dispose();
  // The younger child goes first, then the older, and the parent's own service last.
  EXPECT_EQ(journal.Lines, (std::vector<std::string>{"delete 3", "delete 2", "delete 1"}));
  EXPECT_TRUE(first->IsDisposed());
  // The link is cut, so a surviving child holds no pointer to a parent that may be destroyed.
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_THROW(ContainerBuilder().Build(*root), RegistrationError);
  // Children outliving a disposed parent may still be destroyed safely.
  root.reset();
  first.reset();
  second.reset();
}

TEST_F(Scopes, DisposedChildNoLongerBelongsToItsParent) {
  auto child = Child([](ContainerBuilder& b) { b.Register<Service<2>>().Eager(); });
  child.reset();
  journal.Lines.clear();
  // The root must have forgotten the child by now, or it would dispose a scope that no longer
  // exists.
  root->Dispose();
  EXPECT_EQ(journal.Lines, std::vector<std::string>{});  // Service<1> was never made
}

}  // namespace
