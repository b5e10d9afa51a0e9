#include <gtest/gtest.h>

#include <vector>

#include "Engine/DI/ContainerBuilder.h"

namespace ErasedRegistrationTests {

using namespace Engine::DI;

class ILeft {
 public:
  virtual ~ILeft() = default;
  int left = 1;
};
class IRight {
 public:
  virtual ~IRight() = default;
  int right = 2;
};
// Two bases, so the exposures must adjust the pointer.
class Both : public ILeft, public IRight {};

// An object known only at run time is resolvable as exactly the exposures given.
TEST(ErasedRegistration, ResolvesAsTheGivenExposuresOnly) {
  Both object;
  ContainerBuilder builder;
  builder.RegisterErasedInstance(&object, typeid(Both),
                                 {Exposure{typeid(IRight), &Detail::Upcast<Both, IRight>},
                                  Exposure{typeid(Both), &Detail::Upcast<Both, Both>}});
  std::unique_ptr<Scope> scope = builder.Build();
  EXPECT_EQ(&scope->Resolve<IRight>(), static_cast<IRight*>(&object));
  EXPECT_EQ(scope->Resolve<IRight>().right, 2);
  EXPECT_EQ(&scope->Resolve<Both>(), &object);
  EXPECT_EQ(scope->TryResolve<ILeft>(), nullptr);
  scope->Dispose();
  // Borrowed: the object outlives its scope untouched.
  EXPECT_EQ(object.left, 1);
}

TEST(ErasedRegistration, NoObjectOrNoExposureIsARegistrationMistake) {
  Both object;
  ContainerBuilder builder;
  EXPECT_THROW(builder.RegisterErasedInstance(&object, typeid(Both), {}), RegistrationError);
  EXPECT_THROW(builder.RegisterErasedInstance(nullptr, typeid(Both), {Exposure{typeid(Both), &Detail::Upcast<Both, Both>}}),
               RegistrationError);
}

}  // namespace ErasedRegistrationTests
