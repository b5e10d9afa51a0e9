/*
 * Drives NavMeshAgent components through whole application frames and checks where they stop, how
 * they turn and how they keep apart. A test creates its agents, adds a walkable surface if it
 * needs one, sets destinations and then steps the app. Agents move in fixed steps inside those
 * frames, so a frame's length decides how many steps it holds. The parameterised suites build on
 * one fixture and vary only the case data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "Engine/Application.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Object/Transform.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace NavMeshAgentTests {

using Engine::NavMeshAgent;
using Engine::ObstacleAvoidanceType;

// Shorter than the 0.02 s fixed step, so some frames run no step and agents stand still in them.
constexpr float Frame = 1.0f / 60;

// Leaves out y, because agents keep their own height whatever the height of the destination.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Heading in degrees, clockwise from +z seen from above (+x is 90).
float Yaw(const Engine::Transform& transform) {
  // With x as the first argument, atan2 gives 0 for +z and 90 for +x; headings towards -x come out
  // negative.
  const glm::vec3 forward = transform.Forward();
  return std::atan2(forward.x, forward.z) * 180 / 3.14159265f;
}

class NavMeshAgentTest : public testing::Test {
 protected:
  NavMeshAgentTest() : app(TestSupport::SettingsFor(dir.Path())), log(app.GetLogger()) {}

  // The position is set before the component is added, so the agent starts out at the given place.
  NavMeshAgent& Agent(const std::string& name, const glm::vec3& position) {
    Engine::GameObject& object = app.Scenes().CreateGameObject(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<NavMeshAgent>();
  }
  // Makes one square centred on the origin with sides of twice halfSize. Tests that skip this call
  // have no surface, and then everything is walkable.
  void Ground(float halfSize) {
    Engine::GameObject& object = app.Scenes().CreateGameObject("Ground");
    object.AddComponent<Engine::NavMeshSurface>().SetAreas({{{-halfSize, -halfSize}, {halfSize, halfSize}}});
  }
  // Steps frames until the agent has no path (or the limit), returning the frames taken.
  int WalkUntilArrived(NavMeshAgent& agent, int limit = 1200) {
    // Counts from 1, so any arrival is positive and -1 is left to mean that the limit ran out. The
    // path is checked after the step, so an agent without a path also returns 1.
    for (int frame = 1; frame <= limit; ++frame) {
      app.Step(Frame);
      if (!agent.HasPath()) return frame;
    }
    return -1;
  }
  void Frames(int count, float frameTime = Frame) {
    for (int i = 0; i < count; ++i) app.Step(frameTime);
  }

  // The order matters: app takes its settings from dir's path and log attaches to app's logger.
  // Destruction runs the other way, so the folder outlives the application.
  TestSupport::TempDir dir;
  Engine::Application app;
  TestSupport::LogCapture log;
};

struct ArrivalCase {
  const char* Name;
  // Distance in metres from the destination at which the agent should come to rest.
  float StoppingDistance;
  bool AutoBraking;
};

class NavMeshArrival : public NavMeshAgentTest, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(NavMeshArrival, StopsWithinStoppingDistanceWithThePathCleared) {
  NavMeshAgent& agent = Agent("Walker", {0, 0.5f, 0});
  agent.SetStoppingDistance(GetParam().StoppingDistance);
  agent.SetAutoBraking(GetParam().AutoBraking);
  // The flat distance is sqrt(6 * 6 + 8 * 8) = 10; the difference in height adds nothing to it.
  ASSERT_TRUE(agent.SetDestination({6, 3, 8}));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_EQ(agent.Destination(), glm::vec3(6, 0.5f, 8));  // on the agent's own ground
  EXPECT_NEAR(agent.RemainingDistance(), 10, 1e-4);

  float fastest = 0;
  int closeFramesWithPath = 0;
  int frames = 0;
  // The limit of 1200 frames, 20 s, keeps an agent that does not arrive from hanging the test.
  for (; frames < 1200 && agent.HasPath(); ++frames) {
    app.Step(Frame);
    fastest = std::max(fastest, glm::length(agent.Velocity()));
    // Counts frames in which the agent is within 0.1 m of its stopping point but still has its
    // path.
    if (agent.HasPath() && agent.RemainingDistance() < GetParam().StoppingDistance + 0.1f) ++closeFramesWithPath;
  }
  const glm::vec3 position = agent.GetTransform().Position();
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(agent.RemainingDistance(), 0.0f);
  EXPECT_NEAR(FlatDistance(position, {6, 0, 8}), GetParam().StoppingDistance, 1e-3);
  EXPECT_EQ(position.y, 0.5f);
  EXPECT_NEAR(fastest, agent.Speed(), 1e-4);
  // 10 m at 3.5 m/s with the run-up and braking: a little over 3 s.
  EXPECT_GT(frames, 150);
  // The bounds are 2.5 s and 4 s. The shortest case covers 8.5 m, about 146 frames at full speed,
  // so even there the run-up has to show.
  EXPECT_LT(frames, 240);
  // Code that waits for "has a path and is close" (a worker's arrival check) gets frames to see it.
  if (GetParam().AutoBraking) {
    EXPECT_GE(closeFramesWithPath, 3);
  }

  // Half a second more shows that an arrived agent neither drifts nor starts again.
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Position(), position);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshArrival,
                         testing::Values(ArrivalCase{"ToThePoint", 0, true}, ArrivalCase{"StoppingShort", 1.5f, true},
                                         ArrivalCase{"WithoutBraking", 0, false}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(NavMeshAgentTest, ADestinationAlreadyWithinStoppingDistanceArrivesAtOnce) {
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  agent.SetStoppingDistance(1);
  ASSERT_TRUE(agent.SetDestination({0.5f, 0, 0}));
  EXPECT_EQ(WalkUntilArrived(agent), 2);  // the first fixed step comes in the second 1/60 s frame
  EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0.0f));
}

struct ReachCase {
  const char* Name;
  glm::vec3 Destination;
  bool Reachable;
};

class NavMeshReach : public NavMeshAgentTest, public testing::WithParamInterface<ReachCase> {};

TEST_P(NavMeshReach, DestinationsOffTheWalkableGroundHaveNoPath) {
  Ground(10);
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  // Gives the agent a valid path first, so that the cases can tell whether a refused destination
  // also drops the old one.
  ASSERT_TRUE(agent.SetDestination({2, 0, 2}));
  const bool accepted = agent.SetDestination(GetParam().Destination);
  EXPECT_EQ(accepted, GetParam().Reachable);
  EXPECT_EQ(agent.HasPath(), GetParam().Reachable);
  EXPECT_EQ(agent.PathStatus(),
            GetParam().Reachable ? Engine::NavMeshPathStatus::PathComplete : Engine::NavMeshPathStatus::PathInvalid);
  Frames(20);
  if (GetParam().Reachable) {
    EXPECT_NE(agent.GetTransform().Position(), glm::vec3(0.0f));
  } else {
    // The old path went with the refused destination.
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  }
}

// With a half size of 10 the border itself counts as walkable, while 0.01 m beyond it is refused.
// Height plays no part, so y = 40 is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshReach,
                         testing::Values(ReachCase{"Inside", {5, 0, -5}, true},
                                         ReachCase{"OnTheEdge", {10, 0, 0}, true},
                                         ReachCase{"HeightDoesNotMatter", {5, 40, 5}, true},
                                         ReachCase{"Outside", {20, 0, 0}, false},
                                         ReachCase{"JustOutside", {0, 0, -10.01f}, false}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(NavMeshAgentTest, SurfacesAddUpAndFollowTheirObject) {
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  EXPECT_FALSE(app.Navigation().HasWalkableArea());
  EXPECT_TRUE(agent.SetDestination({100, 0, 100}));  // no surface: everything is walkable

  Engine::GameObject& island = app.Scenes().CreateGameObject("Island");
  island.GetTransform().SetPosition({50, 0, 0});
  // Areas are relative to the object, which stands at x = 50. The first covers x from 49 to 51;
  // the second, with its corners swapped, covers 52 to 54.
  island.AddComponent<Engine::NavMeshSurface>().SetAreas({{{-1, -1}, {1, 1}}, {{4, -1}, {2, 1}}});
  EXPECT_TRUE(app.Navigation().HasWalkableArea());
  EXPECT_TRUE(app.Navigation().IsWalkable({50.5f, 0, 0.5f}));
  EXPECT_TRUE(app.Navigation().IsWalkable({53, 0, 0}));  // corners given the wrong way round
  EXPECT_FALSE(app.Navigation().IsWalkable({0, 0, 0}));
  // Once one surface exists, ground outside the areas stops being walkable, and that includes the
  // place where the agent already stands.
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({100, 0, 100}));

  // An inactive object's areas no longer count. With no other surface left, everything is walkable
  // again.
  island.SetActive(false);
  EXPECT_TRUE(agent.SetDestination({100, 0, 100}));
}

TEST_F(NavMeshAgentTest, AnInactiveAgentRefusesDestinationsAndADisabledOneDropsItsPath) {
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Frames(10);
  // The path and velocity are gone at once, without a frame in between.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  // While off, the object can be carried anywhere; the agent walks on from there.
  agent.GetTransform().SetPosition({-3, 0, 4});
  EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
  // Compares the whole list, so the refused call must log this one error and nothing else may have
  // logged any.
  EXPECT_EQ(log.Errors(),
            std::vector<std::string>{"SetDestination needs an active and enabled NavMeshAgent (on \"Walker\")"});
  Frames(10);
  EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(-3, 0, 4));

  agent.SetEnabled(true);
  ASSERT_TRUE(agent.SetDestination({-3, 0, 6}));
  EXPECT_GT(WalkUntilArrived(agent), 0);
  EXPECT_NEAR(FlatDistance(agent.GetTransform().Position(), {-3, 0, 6}), 0, 1e-3);
}

TEST_F(NavMeshAgentTest, IsStoppedHoldsTheAgentAndKeepsThePath) {
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  Frames(30);
  agent.SetIsStopped(true);
  // Read before another frame runs, so the exact comparison below allows no braking distance: a
  // stopped agent halts on the spot.
  const glm::vec3 held = agent.GetTransform().Position();
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Position(), held);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
  agent.SetIsStopped(false);
  EXPECT_GT(WalkUntilArrived(agent), 0);

  ASSERT_TRUE(agent.SetDestination({0, 0, 0}));
  Frames(10);
  // Unlike stopping, this discards the path, so the agent stays put until it gets a new
  // destination.
  agent.ResetPath();
  const glm::vec3 left = agent.GetTransform().Position();
  Frames(10);
  EXPECT_EQ(agent.GetTransform().Position(), left);
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  // Set after the destination was accepted, so the path exists and only the movement along it is
  // frozen.
  app.GetTime().SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_TRUE(agent.HasPath());
}

struct TurnCase {
  const char* Name;
  // Degrees per second.
  float AngularSpeed;
  float YawAfterHalfASecond;
};

class NavMeshTurning : public NavMeshAgentTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(NavMeshTurning, TurnsTowardsTheWayAtAngularSpeed) {
  // Slow enough to stay far from the destination while it turns.
  NavMeshAgent& agent = Agent("Turner", {0, 0, 0});
  agent.SetSpeed(0.1f);
  agent.SetAngularSpeed(GetParam().AngularSpeed);
  ASSERT_TRUE(agent.SetDestination({100, 0, 0}));
  // 25 steps of 0.02 s make the half second the cases are written for.
  Frames(25, Engine::Time::DefaultFixedDeltaTime);  // one fixed step each
  EXPECT_NEAR(Yaw(agent.GetTransform()), GetParam().YawAfterHalfASecond, 0.01f);
  // Brings the total to 1.5 s, in which even 90 degrees per second would cover 135, so the slowest
  // case must have reached 90 and stopped there.
  Frames(50, Engine::Time::DefaultFixedDeltaTime);
  EXPECT_NEAR(Yaw(agent.GetTransform()), 90, 0.01f);
  // A unit-length forward shows that the repeated small turns have not distorted the rotation.
  EXPECT_NEAR(glm::length(agent.GetTransform().Forward()), 1, 1e-5);
}

// In half a second the speeds allow turns of 45, 90 and 360 degrees. The last must end at 90,
// without overshooting.
INSTANTIATE_TEST_SUITE_P(Speeds, NavMeshTurning,
                         testing::Values(TurnCase{"Slow", 90, 45}, TurnCase{"Exact", 180, 90},
                                         TurnCase{"Fast", 720, 90}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(NavMeshAgentTest, TurningTakesTheShorterWayAndCanBeSwitchedOff) {
  NavMeshAgent& left = Agent("Left", {0, 0, 0});
  left.SetSpeed(0.1f);
  left.SetAngularSpeed(90);
  // The way lies at about -89 degrees. Turning left at 90 degrees per second gives -45 after half
  // a second; the longer way round would give a positive heading.
  ASSERT_TRUE(left.SetDestination({-100, 0, 1}));
  // Placed 50 m away so that the two agents do not get in each other's way.
  NavMeshAgent& fixed = Agent("Fixed", {0, 0, 50});
  fixed.SetUpdateRotation(false);
  ASSERT_TRUE(fixed.SetDestination({100, 0, 50}));
  Frames(25, Engine::Time::DefaultFixedDeltaTime);
  EXPECT_NEAR(Yaw(left.GetTransform()), -45, 0.01f);
  EXPECT_NEAR(Yaw(fixed.GetTransform()), 0, 1e-4f);
}

struct AvoidanceCase {
  const char* Name;
  ObstacleAvoidanceType First;
  ObstacleAvoidanceType Second;
  // Bounds in metres on the distance between the two agents once they have settled.
  float MinimumApart;
  float MaximumApart;
};

class NavMeshAvoidance : public NavMeshAgentTest, public testing::WithParamInterface<AvoidanceCase> {};

TEST_P(NavMeshAvoidance, AgentsThatAvoidKeepApart) {
  NavMeshAgent& first = Agent("First", {-3, 0, 0});
  NavMeshAgent& second = Agent("Second", {3, 0, 0});
  first.SetObstacleAvoidanceType(GetParam().First);
  second.SetObstacleAvoidanceType(GetParam().Second);
  // Both agents have 5 m to walk to the same point, so without avoidance they would end up on top
  // of each other.
  ASSERT_TRUE(first.SetDestination({0, 0, 4}));
  ASSERT_TRUE(second.SetDestination({0, 0, 4}));
  float closest = 100;
  // 5 s is ample for the 5 m walk and leaves the agents time to settle before the final distance
  // is measured.
  for (int i = 0; i < 300; ++i) {
    app.Step(Frame);
    closest = std::min(closest, FlatDistance(first.GetTransform().Position(), second.GetTransform().Position()));
  }
  const float apart = FlatDistance(first.GetTransform().Position(), second.GetTransform().Position());
  EXPECT_GE(apart, GetParam().MinimumApart);
  EXPECT_LE(apart, GetParam().MaximumApart);
  // On the way the agents may squeeze to 80% of the final minimum, 0.792 m for a minimum of 0.99.
  // A minimum of 0 makes this check pass by itself.
  EXPECT_GE(closest + 1e-3f, GetParam().MinimumApart * 0.8f);
}

// Two high-quality agents settle 1 m apart. If one has None, avoidance is off in both directions
// and the pair meets at the point, even though the other is set to HighQuality.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshAvoidance,
                         testing::Values(AvoidanceCase{"BothHigh", ObstacleAvoidanceType::HighQuality,
                                                       ObstacleAvoidanceType::HighQuality, 0.99f, 1.01f},
                                         AvoidanceCase{"LowAndMedium", ObstacleAvoidanceType::LowQuality,
                                                       ObstacleAvoidanceType::MediumQuality, 0.5f, 1.01f},
                                         AvoidanceCase{"BothNone", ObstacleAvoidanceType::None,
                                                       ObstacleAvoidanceType::None, 0, 1e-3f},
                                         AvoidanceCase{"NoneIsNeitherPushedNorPushes", ObstacleAvoidanceType::None,
                                                       ObstacleAvoidanceType::HighQuality, 0, 1e-3f}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST_F(NavMeshAgentTest, AnAvoidingWalkerPushesAStandingAgentAside) {
  NavMeshAgent& standing = Agent("Standing", {0, 0, 0});
  // Passing 0.2 m to the +x side gives the push a definite direction, so the standing agent must
  // move towards -x.
  NavMeshAgent& walker = Agent("Walker", {0.2f, 0, -5});
  ASSERT_TRUE(walker.SetDestination({0.2f, 0, 5}));
  EXPECT_GT(WalkUntilArrived(walker, 600), 0);
  const glm::vec3 moved = standing.GetTransform().Position();
  EXPECT_LT(moved.x, -0.1f);  // pushed away from the walker's line
  EXPECT_EQ(moved.y, 0.0f);
  // Being pushed moves the agent without giving it a path or a destination.
  EXPECT_FALSE(standing.HasPath());
}

TEST_F(NavMeshAgentTest, RunsRepeatExactly) {
  // The salt only keeps the object names apart. Inside, EXPECT is used because ASSERT returns
  // without a value, which a lambda that returns a position does not allow.
  const auto run = [this](int salt) {
    NavMeshAgent& a = Agent("A" + std::to_string(salt), {-2, 0, 0});
    // The 0.3 m offset in z keeps the two from meeting exactly head-on.
    NavMeshAgent& b = Agent("B" + std::to_string(salt), {2, 0, 0.3f});
    EXPECT_TRUE(a.SetDestination({2, 0, 0}));
    EXPECT_TRUE(b.SetDestination({-2, 0, 0}));
    Frames(200);
    // Weighting the second position by 3 keeps equal and opposite differences in the two agents
    // from cancelling out in the sum.
    const glm::vec3 result = a.GetTransform().Position() + b.GetTransform().Position() * 3.0f;
    Engine::Object::Destroy(&a.GetGameObject());
    Engine::Object::Destroy(&b.GetGameObject());
    // Lets a frame pass after the destruction so that no agent of this run is left to push those
    // of the next.
    Frames(1);
    return result;
  };
  const glm::vec3 first = run(1);
  EXPECT_EQ(app.Navigation().AgentCount(), 0u);
  // Compared exactly, without a tolerance, because identical runs must give identical floats, even
  // later in the life of the same application.
  EXPECT_EQ(run(2), first);
}

}  // namespace
