/*
 * Checks how a scope turns registrations into objects: which types each registration answers to,
 * when objects are made, who owns them, and what is thrown when a lookup or a registration is
 * wrong. A test fills a ContainerBuilder with small local types, calls Build and queries the
 * resulting scope. Exposure and parameter errors are table-driven, each case carrying a function
 * that configures the builder. Dependencies are pulled from the Resolver during creation, so a
 * missing one surfaces on Resolve and not on Build. Objects lent by reference are declared before
 * the scope, which keeps them alive longer than it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/DI/ContainerBuilder.h"

namespace {

using namespace Engine::DI;

struct Journal {
  std::vector<std::string> Lines;
};

class IWeapon {
 public:
  virtual ~IWeapon() = default;
  virtual std::string Name() const = 0;
};

class IPriced {
 public:
  virtual ~IPriced() = default;
  virtual int Price() const = 0;
};

// Two bases, so exposure casts must adjust the pointer.
class Sword : public IWeapon, public IPriced {
 public:
  // Logs each construction, so a test can tell a cached object from a second one.
  explicit Sword(Resolver& resolver) : journal(resolver.Resolve<Journal>()) { journal.Lines.push_back("Sword"); }
  std::string Name() const override { return "sword"; }
  int Price() const override { return 30; }

 private:
  Journal& journal;
};

class Axe : public IWeapon {
 public:
  std::string Name() const override { return "axe"; }
};

// Dependencies through members the container calls instead of a constructor.
class Smith {
 public:
  // Resolve throws when nothing is exposed as IWeapon, so this dependency is mandatory.
  void Construct(Resolver& resolver) { weapon = &resolver.Resolve<IWeapon>(); }
  // TryResolve yields null instead of throwing, which makes this one optional.
  void Inject(Resolver& resolver) { priced = resolver.TryResolve<IPriced>(); }
  IWeapon* weapon = nullptr;
  IPriced* priced = nullptr;
};

TEST(DIResolution, SingletonIsCreatedOnceOnFirstResolve) {
  Journal journal;
  ContainerBuilder builder;
  builder.RegisterInstance(journal);
  builder.Register<Sword>().AsSelf().As<IWeapon, IPriced>();
  auto scope = builder.Build();
  // Build alone creates nothing here; the Sword is made by the first Resolve below.
  EXPECT_TRUE(journal.Lines.empty());

  Sword& sword = scope->Resolve<Sword>();
  EXPECT_EQ(&scope->Resolve<Sword>(), &sword);
  // static_cast gives the address of the base part inside the Sword, which is what the resolved
  // reference has to match. Handing out the unadjusted object address would fail for at least one
  // of the two bases.
  EXPECT_EQ(&scope->Resolve<IWeapon>(), static_cast<IWeapon*>(&sword));
  EXPECT_EQ(&scope->Resolve<IPriced>(), static_cast<IPriced*>(&sword));
  EXPECT_EQ(scope->Resolve<IPriced>().Price(), 30);
  // Five resolves through three different types led to one construction.
  EXPECT_EQ(journal.Lines, std::vector<std::string>{"Sword"});
}

TEST(DIResolution, ConstructThenInjectMembersAreCalled) {
  ContainerBuilder builder;
  builder.Register<Axe>().As<IWeapon>();
  builder.Register<Smith>();
  auto scope = builder.Build();
  // Smith has no constructor taking a Resolver and starts with null pointers, so a weapon that is
  // set shows that Construct was called.
  Smith& smith = scope->Resolve<Smith>();
  ASSERT_NE(smith.weapon, nullptr);
  EXPECT_EQ(smith.weapon->Name(), "axe");
  EXPECT_EQ(smith.priced, nullptr);  // nothing exposed as IPriced
}

struct ExposureCase {
  const char* name;
  void (*configure)(ContainerBuilder&);
  // Whether a lookup by each of the three types is expected to find something.
  bool asSword, asWeapon, asPriced;
};

void PrintTo(const ExposureCase& test, std::ostream* out) { *out << test.name; }

class DIExposure : public testing::TestWithParam<ExposureCase> {};

TEST_P(DIExposure, OnlyExposedTypesResolve) {
  Journal journal;
  ContainerBuilder builder;
  // Sword's constructor resolves the journal, so it is registered for every case.
  builder.RegisterInstance(journal);
  GetParam().configure(builder);
  auto scope = builder.Build();
  EXPECT_EQ(scope->TryResolve<Sword>() != nullptr, GetParam().asSword);
  EXPECT_EQ(scope->TryResolve<IWeapon>() != nullptr, GetParam().asWeapon);
  EXPECT_EQ(scope->TryResolve<IPriced>() != nullptr, GetParam().asPriced);
  // The same absence that TryResolve reports as null is an exception from Resolve.
  if (!GetParam().asSword) {
    EXPECT_THROW(scope->Resolve<Sword>(), UnregisteredTypeError);
  }
}

// Self is only the default: naming an interface replaces it, as OneInterface shows with false for
// Sword, and AsSelf adds it back, as in InterfacesAndSelf. The last case registers an Axe, which
// is a weapon without a price, so only the middle flag is true.
INSTANTIATE_TEST_SUITE_P(
    Cases, DIExposure,
    testing::Values(
        ExposureCase{"NothingSaidMeansSelf", [](ContainerBuilder& b) { b.Register<Sword>(); }, true, false, false},
        ExposureCase{"SelfOnly", [](ContainerBuilder& b) { b.Register<Sword>().AsSelf(); }, true, false, false},
        ExposureCase{"OneInterface", [](ContainerBuilder& b) { b.Register<Sword>().As<IWeapon>(); }, false, true, false},
        ExposureCase{"ListedInterfaces",
                     [](ContainerBuilder& b) { b.Register<Sword>().AsImplementedInterfaces<IWeapon, IPriced>(); },
                     false, true, true},
        ExposureCase{"InterfacesAndSelf",
                     [](ContainerBuilder& b) { b.Register<Sword>().AsImplementedInterfaces<IPriced>().AsSelf(); },
                     true, false, true},
        ExposureCase{"InstanceAsInterface",
                     [](ContainerBuilder& b) { b.RegisterInstance(std::make_unique<Axe>()).As<IWeapon>(); }, false,
                     true, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DIResolution, LastRegistrationWinsAndResolveAllKeepsOrder) {
  Axe first;
  Axe second;
  Journal journal;
  ContainerBuilder builder;
  builder.RegisterInstance(journal);
  builder.RegisterInstance(first).As<IWeapon>();
  builder.Register<Sword>().As<IWeapon>();
  builder.RegisterInstance(second).As<IWeapon>();
  auto scope = builder.Build();
  // A single lookup takes the latest of the three registrations, while ResolveAll below returns
  // them in the order they were made: first, the Sword, second.
  EXPECT_EQ(&scope->Resolve<IWeapon>(), &second);
  const std::vector<IWeapon*> all = scope->ResolveAll<IWeapon>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], &first);
  EXPECT_EQ(all[1]->Name(), "sword");
  EXPECT_EQ(all[2], &second);
  // Sword does implement IPriced, but it was registered as IWeapon only, and exposure is what
  // counts.
  EXPECT_TRUE(scope->ResolveAll<IPriced>().empty());
}

TEST(DIResolution, OwnedInstanceLivesUntilDisposeAndBorrowedOneSurvives) {
  struct Tracked {
    bool* destroyed;
    ~Tracked() { *destroyed = true; }
  };
  bool ownedGone = false;
  bool borrowedGone = false;
  Tracked borrowed{&borrowedGone};
  ContainerBuilder builder;
  auto owned = std::make_unique<Tracked>(Tracked{&ownedGone});
  // Taken before the move, which leaves owned null.
  Tracked* ownedPointer = owned.get();
  builder.RegisterInstance(std::move(owned)).As<Tracked>();
  auto scope = builder.Build();
  EXPECT_EQ(&scope->Resolve<Tracked>(), ownedPointer);
  scope.reset();
  EXPECT_TRUE(ownedGone);

  ContainerBuilder second;
  // Passed by reference, so the container only borrows the object and must not delete it.
  second.RegisterInstance(borrowed);
  // Build returns a temporary unique_ptr; reset destroys the scope at once, while borrowed is
  // still in use here.
  second.Build().reset();
  EXPECT_FALSE(borrowedGone);
}

// A table asset held through its asset base, as a list of configuration assets would hold it.
class Asset {
 public:
  // The virtual destructor makes the type polymorphic, without which the real type could not be
  // found through an Asset reference.
  virtual ~Asset() = default;
};
class RemoteTable {
 public:
  virtual ~RemoteTable() = default;
  virtual int Rows() const = 0;
};
class PriceTable : public Asset, public RemoteTable {
 public:
  int Rows() const override { return 4; }
};
class Palette : public Asset {};

TEST(DIResolution, InstanceHeldThroughBaseIsExposedByWhatItIs) {
  PriceTable prices;
  Palette palette;
  const std::vector<Asset*> assets{&prices, &palette};
  ContainerBuilder builder;
  // The static type is Asset for both objects. AsRuntimeType exposes each under its real class,
  // and AsIfInstanceOf adds RemoteTable only where the object is one: prices gets it, palette is
  // skipped without an error.
  for (Asset* asset : assets) builder.RegisterInstance(*asset).AsRuntimeType().AsIfInstanceOf<RemoteTable>();
  auto scope = builder.Build();
  EXPECT_EQ(&scope->Resolve<PriceTable>(), &prices);
  EXPECT_EQ(&scope->Resolve<Palette>(), &palette);
  // RemoteTable is not related to Asset, so the pointer has to be converted by way of the real
  // object, and the address checked is that of the RemoteTable part.
  EXPECT_EQ(&scope->Resolve<RemoteTable>(), static_cast<RemoteTable*>(&prices));
  EXPECT_EQ(scope->ResolveAll<RemoteTable>().size(), 1u);
  // The type it was held through is not exposed, as other exposures were named.
  EXPECT_FALSE(scope->IsRegistered<Asset>());
}

class Speaker {
 public:
  // Members are initialised in declaration order, so sound is read before volume. With both wrong,
  // the error would name sound.
  explicit Speaker(Resolver& resolver)
      : sound(resolver.Parameter<std::string>("sound")), volume(resolver.Parameter<int>("volume")) {}
  std::string sound;
  int volume;
};
class Listener {
 public:
  explicit Listener(Resolver& resolver) : hasSound(resolver.HasParameter("sound")) {}
  bool hasSound;
};

TEST(DIParameters, ReachOnlyTheirOwnRegistration) {
  ContainerBuilder builder;
  // The literal is read back as std::string, so callers need not wrap it.
  builder.Register<Speaker>().WithParameter("sound", "merge.wav").WithParameter("volume", 7);
  builder.Register<Listener>();
  auto scope = builder.Build();
  EXPECT_EQ(scope->Resolve<Speaker>().sound, "merge.wav");
  EXPECT_EQ(scope->Resolve<Speaker>().volume, 7);
  // The parameters belong to Speaker's registration and are not visible while Listener is made.
  EXPECT_FALSE(scope->Resolve<Listener>().hasSound);
}

struct ParameterErrorCase {
  const char* name;
  void (*configure)(ContainerBuilder&);
  // Compared as a whole, including the "(anonymous namespace)::" prefix; moving Speaker to another
  // namespace changes the expected text.
  const char* message;
};

void PrintTo(const ParameterErrorCase& test, std::ostream* out) { *out << test.name; }

class DIParameterErrors : public testing::TestWithParam<ParameterErrorCase> {};

TEST_P(DIParameterErrors, NameTheParameterAndType) {
  ContainerBuilder builder;
  GetParam().configure(builder);
  // Building succeeds even with bad parameters, because they are read only when the Speaker is
  // made.
  auto scope = builder.Build();
  try {
    scope->Resolve<Speaker>();
    FAIL() << "no ParameterError";
  } catch (const ParameterError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DIParameterErrors,
    testing::Values(ParameterErrorCase{"Missing", [](ContainerBuilder& b) { b.Register<Speaker>().WithParameter("volume", 1); },
                                       "Missing parameter \"sound\" for (anonymous namespace)::Speaker"},
                    ParameterErrorCase{"WrongType",
                                       [](ContainerBuilder& b) {
                                         // The sound is valid, so construction gets as far as
                                         // volume. There 1.5 is a double, and it is reported
                                         // instead of being converted to int.
                                         b.Register<Speaker>().WithParameter("sound", "a").WithParameter("volume", 1.5);
                                       },
                                       "Parameter \"volume\" for (anonymous namespace)::Speaker holds double, not int"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DIParameters, BuildCallbacksHaveNone) {
  ContainerBuilder builder;
  bool threw = false;
  builder.RegisterBuildCallback([&](Resolver& resolver) {
    // A callback runs outside the creation of a registered object, so there is no parameter list
    // to search.
    EXPECT_EQ(resolver.TryParameter<int>("volume"), nullptr);
    EXPECT_THROW(resolver.Parameter<int>("volume"), ParameterError);
    threw = true;
  });
  builder.Build();
  // Without this flag the test would pass even if the callback had not run, as its expectations
  // sit inside it.
  EXPECT_TRUE(threw);
}

class Chicken;
class Egg {
 public:
  explicit Egg(Resolver& resolver);
};
class Chicken {
 public:
  explicit Chicken(Resolver& resolver) { resolver.Resolve<Egg>(); }
};
// Defined after Chicken, so that both types are complete where they are resolved.
Egg::Egg(Resolver& resolver) { resolver.Resolve<Chicken>(); }

class Nest {
 public:
  explicit Nest(Resolver& resolver) { resolver.Resolve<IWeapon>(); }
};

TEST(DIErrors, CircularDependencyNamesTheChain) {
  ContainerBuilder builder;
  builder.Register<Chicken>();
  builder.Register<Egg>();
  // The cycle goes unnoticed here; it is found while resolving.
  auto scope = builder.Build();
  try {
    scope->Resolve<Chicken>();
    FAIL() << "no CircularDependencyError";
  } catch (const CircularDependencyError& error) {
    // The chain begins with the type asked for and ends where it repeats: Chicken needs Egg, which
    // needs Chicken again.
    EXPECT_EQ(std::string(error.what()),
              "Circular dependency: (anonymous namespace)::Chicken -> (anonymous namespace)::Egg -> "
              "(anonymous namespace)::Chicken");
  }
  // A failed creation leaves nothing half-made behind: the next attempt fails the same way.
  EXPECT_THROW(scope->Resolve<Egg>(), CircularDependencyError);
}

TEST(DIErrors, UnregisteredTypeNamesItAndWhoNeededIt) {
  ContainerBuilder builder;
  builder.Register<Nest>();
  auto scope = builder.Build();
  try {
    scope->Resolve<Nest>();
    FAIL() << "no UnregisteredTypeError";
  } catch (const UnregisteredTypeError& error) {
    // The error carries the missing type, IWeapon, and not Nest, which is registered and appears
    // only as the one that needed it.
    EXPECT_EQ(error.Type(), typeid(IWeapon));
    EXPECT_EQ(std::string(error.what()),
              "Nothing is registered as (anonymous namespace)::IWeapon in this scope or its parents "
              "(needed by (anonymous namespace)::Nest)");
  }
  EXPECT_EQ(scope->TryResolve<IWeapon>(), nullptr);
}

// The one-line checks each use a fresh temporary builder, so one rejected call cannot affect the
// next.
TEST(DIErrors, RegistrationMistakesThrow) {
  EXPECT_THROW(ContainerBuilder().RegisterComponent<Axe>(nullptr), RegistrationError);
  EXPECT_THROW(ContainerBuilder().RegisterInstance(std::unique_ptr<Axe>()), RegistrationError);
  EXPECT_THROW(ContainerBuilder().RegisterComponentInScene<Axe>(std::function<Axe*()>()), RegistrationError);
  EXPECT_THROW(ContainerBuilder().RegisterBuildCallback(nullptr), RegistrationError);
  EXPECT_THROW(ContainerBuilder().Register<Axe>().WithParameter("", 1), RegistrationError);
  // The second "a" is rejected; it does not overwrite the first value.
  EXPECT_THROW(ContainerBuilder().Register<Axe>().WithParameter("a", 1).WithParameter("a", 2), RegistrationError);
  // AsRuntimeType is refused on a type registration, where no object exists yet to take the type
  // from.
  EXPECT_THROW(ContainerBuilder().Register<Axe>().AsRuntimeType(), RegistrationError);

  ContainerBuilder builder;
  auto axe = builder.Register<Axe>();
  auto scope = builder.Build();
  // Build closes the builder: a second Build, a new registration and a change through a handle
  // obtained earlier are all refused.
  EXPECT_THROW(builder.Build(), RegistrationError);
  EXPECT_THROW(builder.Register<Axe>(), RegistrationError);
  EXPECT_THROW(axe.As<IWeapon>(), RegistrationError);
}

}  // namespace
