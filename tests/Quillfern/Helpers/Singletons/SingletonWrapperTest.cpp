/*
 * Checks the wrapper that reaches a singleton when only its std::type_info is at hand. A type
 * becomes known to an application by explicit registration or once an object of it exists; the
 * wrapper then forwards to that type's Instance, IsInstanced and OnInstanceChanged. The last test
 * covers RoutineBehaviour, a singleton that runs coroutines which must outlast scene loads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "Quillfern/Helpers/HelpersFixture.h"
#include "Quillfern/Helpers/Singletons/RoutineBehaviour.h"
#include "Quillfern/Helpers/Singletons/SingletonAsset.h"
#include "Quillfern/Helpers/Singletons/SingletonBehaviour.h"
#include "Quillfern/Helpers/Singletons/SingletonWrapper.h"
#include "Quillfern/Helpers/Utils/WaitFor.h"

namespace HelpersTests::Wrappers {

using Quillfern::Helpers::Singletons::RoutineBehaviour;
using Quillfern::Helpers::Singletons::SingletonAsset;
using Quillfern::Helpers::Singletons::SingletonBehaviour;
using Quillfern::Helpers::Singletons::SingletonWrapper;
using Quillfern::Helpers::Utils::WaitFor;

class Music : public SingletonBehaviour<Music> {};
// Inherits Music's singleton base, so it has no slot of its own and shares Music's instance.
class LoudMusic : public Music {};
class Tables : public SingletonAsset<Tables> {};

static_assert(SingletonWrapper::IsSingleton<Music>());
static_assert(SingletonWrapper::IsSingleton<LoudMusic>());
static_assert(SingletonWrapper::IsSingleton<Tables>());
static_assert(!SingletonWrapper::IsSingleton<Engine::Component>());

class Wrappers : public HelpersApp {};

TEST_F(Wrappers, ReadsTheStaticsOfAKnownType) {
  EXPECT_FALSE(SingletonWrapper::IsSingleton(app, typeid(Music)));
  SingletonWrapper::Register<Music>(app);
  const SingletonWrapper wrapper(app, typeid(Music));
  ASSERT_TRUE(wrapper.IsKnown());
  EXPECT_TRUE(SingletonWrapper::IsSingleton(typeid(Music)));
  int changes = 0;
  // The wrapper does not know the instance's type, so the listener is added through the event's
  // base and is told that a change happened, not what the new value is.
  const Engine::Subscription subscription(*wrapper.OnInstanceChanged(),
                                          wrapper.OnInstanceChanged()->AddBaseListener([&changes] { ++changes; }));

  EXPECT_FALSE(wrapper.IsInstanced());
  Engine::Object* instance = wrapper.Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance, Music::Instance(app));
  EXPECT_TRUE(wrapper.IsInstanced());
  // The first Instance() made the object, and Music::Instance only returned it, hence one change.
  EXPECT_EQ(changes, 1);
}

TEST_F(Wrappers, ATypeIsKnownOnceOneOfItsObjectsExists) {
  // There is no Register call here: adding the component is enough to make both Music and
  // LoudMusic known.
  app.Scenes().CreateGameObject("Music").AddComponent<LoudMusic>();
  EXPECT_TRUE(SingletonWrapper(app, typeid(Music)).IsInstanced());
  // By the derived type's own name too, sharing the base's instance.
  EXPECT_TRUE(SingletonWrapper::IsSingleton(app, typeid(LoudMusic)));
  EXPECT_EQ(SingletonWrapper(app, typeid(LoudMusic)).Instance(), Music::Instance(app));
  EXPECT_EQ(SingletonWrapper::Of<LoudMusic>(app).Instance(), Music::Instance(app));
}

TEST_F(Wrappers, AnUnknownTypeHasNothing) {
  const SingletonWrapper wrapper(app, typeid(Tables));
  EXPECT_FALSE(wrapper.IsKnown());
  EXPECT_EQ(wrapper.Instance(), nullptr);
  EXPECT_FALSE(wrapper.IsInstanced());
  EXPECT_EQ(wrapper.OnInstanceChanged(), nullptr);
  EXPECT_TRUE(log.messages.empty());
}

// The coroutine keeps a reference to the counter, so the caller's variable must outlive every step
// that resumes it. The loop has no end of its own.
Engine::Routine CountSeconds(int& seconds) {
  for (;;) {
    co_await WaitFor::Second;
    ++seconds;
  }
}

TEST_F(Wrappers, RoutinesOfRoutineBehaviourSurviveSceneLoads) {
  dir.Write("scenes/Next.json", R"({"objects": []})");
  int seconds = 0;
  const Engine::RoutineHandle handle = RoutineBehaviour::Run(CountSeconds(seconds));
  ASSERT_FALSE(handle.IsNull());
  EXPECT_EQ(&RoutineBehaviour::Instance(app)->GetGameObject().GetScene(), &app.Scenes().DontDestroyOnLoadScene());
  // 50 steps of 0.025 s make 1.25 s, so one whole second is counted. The 80 steps after the load
  // request bring the total to 3.25 s, hence 3. The spare quarter second keeps rounding from
  // deciding the result.
  for (int i = 0; i < 50; ++i) app.Step(0.025f);
  EXPECT_EQ(seconds, 1);
  ASSERT_TRUE(app.Scenes().LoadScene("Next"));
  for (int i = 0; i < 80; ++i) app.Step(0.025f);
  EXPECT_EQ(app.Scenes().GetActiveScene().GetName(), "Next");
  EXPECT_EQ(seconds, 3);
  EXPECT_TRUE(app.Routines().IsRunning(handle));
}

}  // namespace HelpersTests::Wrappers
