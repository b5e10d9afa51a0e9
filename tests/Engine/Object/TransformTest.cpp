/*
 * Checks the transform hierarchy: conversion between local and world values, re-parenting, child
 * lookup and order, LookAt, and the Euler conversions. Small cases carry results worked out by
 * hand, with axis-aligned turns to keep the numbers simple. Kept world matrices are instead
 * compared with FreshWorld, which rebuilds them from local values alone. Comparisons go through
 * helpers with a shared tolerance, because float results are rarely exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

#include "Engine/Application.h"
#include "Engine/Math/Euler.h"
#include "Engine/Object/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/SceneFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace TransformTests {

using Engine::GameObject;
using Engine::Transform;

// An absolute limit, not a relative one: a distance for vectors, a distance per column for
// matrices, and a difference from 1 for the dot product of rotations.
constexpr float Tolerance = 1e-4f;

testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
  if (glm::length(actual - expected) <= Tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

// Same rotation (q and -q are one rotation).
testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and q
  // against -q gives -1, hence the inner abs. With this tolerance rotations up to about 1.6
  // degrees apart count as equal.
  if (std::abs(std::abs(glm::dot(actual, expected)) - 1.0f) <= Tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
}

class Transforms : public testing::Test {
 protected:
  Transforms() : app(TestSupport::SettingsFor(dir.Path())) {}
  GameObject& Make(const std::string& name) { return app.Scenes().GetActiveScene().CreateGameObject(name); }

  TestSupport::TempDir dir;
  Engine::Application app;
};

TEST_F(Transforms, ChildFollowsParentTranslationRotationAndScale) {
  Transform& parent = Make("Parent").GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});  // yaw: +Z turns to +X
  parent.SetLocalScale({2, 2, 2});
  Transform& child = parent.GetGameObject().CreateChild("Child").GetTransform();
  child.SetLocalPosition({0, 0, 1});

  // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw turns it to (2, 0,
  // 0), and the parent's position makes it (12, 0, 0).
  EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child.Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(parent.TransformPoint({0, 0, 1}), child.Position()));
  EXPECT_TRUE(Near(parent.InverseTransformPoint(child.Position()), {0, 0, 1}));
  // A direction is turned but not scaled, so its length stays 1 under a parent of scale 2.
  EXPECT_TRUE(Near(parent.TransformDirection({0, 0, 1}), {1, 0, 0}));

  // The world offset from the parent is (0, 4, 0). Yaw leaves it alone and the scale halves it to
  // (0, 2, 0). The unturned world rotation below likewise needs a local yaw of -90 to cancel the
  // parent's.
  child.SetPosition({10, 4, 0});
  EXPECT_TRUE(Near(child.LocalPosition(), {0, 2, 0}));
  child.SetRotation(glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(SameRotation(child.LocalRotation(), Engine::EulerToQuat({0, -90, 0})));
}

TEST_F(Transforms, NonUniformParentScaleStretchesChildOffsets) {
  Transform& parent = Make("Parent").GetTransform();
  parent.SetLocalScale({1, 3, 1});
  Transform& child = parent.GetGameObject().CreateChild("Child").GetTransform();
  child.SetLocalPosition({1, 1, 1});
  child.SetLocalScale({2, 1, 1});
  // The parent's Y scale of 3 applies to the child's offset as well as to its size. With no
  // rotation involved, the lossy scale is the plain product per axis.
  EXPECT_TRUE(Near(child.Position(), {1, 3, 1}));
  EXPECT_TRUE(Near(child.LossyScale(), {2, 3, 1}));
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalValues) {
  Transform& parent = Make("Parent").GetTransform();
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});

  struct Case {
    bool worldPositionStays;
    glm::vec3 localPosition;  // after parenting a root at (5, 2, 0)
    glm::vec3 position;
    glm::vec3 lossyScale;
  };
  // Under the parent, local (1, 0, 0) is world (5, 2, 0): rolled 90 degrees, then doubled.
  const Case cases[] = {
      {true, {1, 0, 0}, {5, 2, 0}, {1, 1, 1}},
      {false, {5, 2, 0}, {1, 10, 0}, {2, 2, 2}},
  };
  // With world values kept, (5, 2, 0) less the parent's position is (0, 2, 0), which unrolls to
  // (2, 0, 0) and halves to (1, 0, 0). With local values kept, (5, 2, 0) doubles to (10, 4, 0),
  // rolls to (-4, 10, 0) and moves to (1, 10, 0).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.worldPositionStays ? "world stays" : "local stays");
    Transform& object = Make("Object").GetTransform();
    object.SetLocalPosition({5, 2, 0});
    object.SetParent(&parent, c.worldPositionStays);
    EXPECT_EQ(object.Parent(), &parent);
    EXPECT_TRUE(Near(object.LocalPosition(), c.localPosition));
    EXPECT_TRUE(Near(object.Position(), c.position));
    EXPECT_TRUE(Near(object.LossyScale(), c.lossyScale));
    if (c.worldPositionStays) {
      EXPECT_TRUE(SameRotation(object.Rotation(), glm::quat(1, 0, 0, 0)));
    }

    // Detaching with world values kept must leave the object where it was, whichever way it was
    // attached.
    object.SetParent(nullptr, true);
    EXPECT_EQ(object.Parent(), nullptr);
    EXPECT_TRUE(Near(object.Position(), c.position));
  }
}

TEST_F(Transforms, SetParentRefusesCycles) {
  TestSupport::LogCapture log(app.GetLogger());
  Transform& parent = Make("Parent").GetTransform();
  Transform& child = parent.GetGameObject().CreateChild("Child").GetTransform();
  // Both a descendant and the transform itself are refused, with one error each and the links
  // unchanged. A cycle would make any walk up the parents endless, FreshWorld included.
  parent.SetParent(&child);
  parent.SetParent(&parent);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(Transforms, SetParentMovesActivity) {
  GameObject& sleeping = Make("Sleeping");
  sleeping.SetActive(false);
  GameObject& object = Make("Object");
  object.GetTransform().SetParent(&sleeping.GetTransform());
  EXPECT_FALSE(object.ActiveInHierarchy());
  // The object's own active flag was never cleared, so leaving the sleeping parent is enough to
  // make it active again.
  object.GetTransform().SetParent(nullptr);
  EXPECT_TRUE(object.ActiveInHierarchy());
}

TEST_F(Transforms, FindAndSiblingOrder) {
  GameObject& root = Make("Root");
  GameObject& panel = root.CreateChild("Panel");
  panel.CreateChild("Button");
  root.CreateChild("Second");
  GameObject& third = root.CreateChild("Third");
  Transform& t = root.GetTransform();

  EXPECT_EQ(&t.Find("Panel/Button")->GetGameObject().GetParent()->GetTransform(), &panel.GetTransform());
  EXPECT_EQ(t.Find("Button"), nullptr);  // only direct children without a path
  // The slash leaves an empty last name, which matches no child.
  EXPECT_EQ(t.Find("Panel/"), nullptr);
  EXPECT_EQ(t.Find(""), nullptr);

  EXPECT_EQ(third.GetTransform().GetSiblingIndex(), 2);
  third.GetTransform().SetAsFirstSibling();
  EXPECT_EQ(t.GetChild(0).GetGameObject().GetName(), "Third");
  EXPECT_EQ(t.GetChild(1).GetGameObject().GetName(), "Panel");
  // An index past the end means the last place: Third, Panel, Second becomes Panel, Second, Third.
  third.GetTransform().SetSiblingIndex(99);
  EXPECT_EQ(t.GetChild(2).GetGameObject().GetName(), "Third");
  EXPECT_EQ(t.ChildCount(), 3u);
  EXPECT_EQ(&panel.GetTransform().Find("Button")->Root(), &t);
}

TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
  Transform& camera = Make("Camera").GetTransform();
  camera.SetPosition({0, 10, -10});
  camera.LookAt({0, 0, 0});
  EXPECT_TRUE(Near(camera.Forward(), glm::normalize(glm::vec3(0, -1, 1))));
  EXPECT_GT(camera.Up().y, 0.0f);
  // The view direction is now parallel to the up axis, so up cannot fix the sideways axis. Only
  // Forward is checked, as the roll is open here.
  camera.LookAt({0, 0, -10});  // straight down along the up axis
  EXPECT_TRUE(Near(camera.Forward(), {0, -1, 0}));
}

// The world matrix worked out again from the local values, the parent chain walked each time.
glm::mat4 FreshWorld(const Transform& transform) {
  // Matrices apply from right to left: scale first, then rotation, then translation. Only local
  // values and the parent link are read, so a stale kept matrix cannot leak into the expected
  // result.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.LocalPosition()) *
                          glm::mat4_cast(transform.LocalRotation()) * glm::scale(glm::mat4(1.0f), transform.LocalScale());
  const Transform* parent = transform.Parent();
  return parent != nullptr ? FreshWorld(*parent) * local : local;
}

testing::AssertionResult SameMatrix(const glm::mat4& actual, const glm::mat4& expected) {
  for (int c = 0; c < 4; ++c) {
    if (glm::length(actual[c] - expected[c]) > Tolerance) {
      return testing::AssertionFailure() << glm::to_string(actual) << " is not " << glm::to_string(expected);
    }
  }
  return testing::AssertionSuccess();
}

// World matrices are kept between reads: each change above a transform, in any order with the
// reads, must still show in it and in the objects below it.
TEST_F(Transforms, KeptWorldMatricesFollowEveryChangeAbove) {
  Transform& root = Make("Root").GetTransform();
  Transform& middle = root.GetGameObject().CreateChild("Middle").GetTransform();
  Transform& leaf = middle.GetGameObject().CreateChild("Leaf").GetTransform();
  Transform& other = Make("Other").GetTransform();
  other.SetLocalPosition({0, 5, 0});
  other.SetLocalEulerAngles({0, 0, 30});
  leaf.SetLocalPosition({1, 2, 3});
  middle.SetLocalPosition({4, 0, 0});
  struct Case {
    const char* Name;
    std::function<void()> Change;
  };
  // The changes build on each other, so their order matters: moving other reaches leaf only
  // because the case before put middle under it.
  const std::vector<Case> cases = {
      {"root moved", [&] { root.SetLocalPosition({10, 0, 0}); }},
      {"root turned", [&] { root.SetLocalEulerAngles({0, 90, 0}); }},
      {"middle scaled", [&] { middle.SetLocalScale({2, 1, 3}); }},
      {"leaf moved in the world", [&] { leaf.SetPosition({0, 1, 0}); }},
      {"middle re-parented, world kept", [&] { middle.SetParent(&other, true); }},
      {"other moved", [&] { other.SetLocalPosition({-3, 0, 1}); }},
      {"middle re-parented, local kept", [&] { middle.SetParent(&root, false); }},
      {"middle made a root", [&] { middle.SetParent(nullptr, false); }},
      {"middle back under other", [&] { middle.SetParent(&other, false); }},
      {"other turned", [&] { other.SetLocalRotation(Engine::EulerToQuat({10, 20, 30})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Read before the change, so every matrix is kept when it happens.
    for (const Transform* t : {&root, &middle, &leaf, &other}) (void)t->WorldToLocalMatrix();
    c.Change();
    // The leaf is read first, so its matrix must come out right before any read of its ancestors
    // could have refreshed theirs.
    for (const Transform* t : {&leaf, &middle, &root, &other}) {
      EXPECT_TRUE(SameMatrix(t->LocalToWorldMatrix(), FreshWorld(*t))) << t->GetGameObject().GetName();
      EXPECT_TRUE(SameMatrix(t->WorldToLocalMatrix(), glm::inverse(FreshWorld(*t)))) << t->GetGameObject().GetName();
    }
    EXPECT_TRUE(Near(leaf.Position(), glm::vec3(FreshWorld(leaf)[3])));
  }
}

TEST(Euler, DegreesRoundTripAndOrder) {
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}, {90, 0, 0}};
  for (const glm::vec3& degrees : cases) {
    SCOPED_TRACE(glm::to_string(degrees));
    const glm::quat rotation = Engine::EulerToQuat(degrees);
    // Compares rotations rather than angles, because several sets of angles can describe one
    // rotation, notably at pitch 90, where yaw and roll turn about the same line.
    EXPECT_TRUE(SameRotation(Engine::EulerToQuat(Engine::QuatToEuler(rotation)), rotation));
  }
  EXPECT_TRUE(Near(Engine::QuatToEuler(Engine::EulerToQuat({10, 20, 30})), {10, 20, 30}));
  // Angles come back as positive degrees, so -30 reads as 330.
  EXPECT_TRUE(Near(Engine::QuatToEuler(Engine::EulerToQuat({-30, 0, 0})), {330, 0, 0}));
  // Roll first, then pitch, then yaw: forward after pitch 90 (down) and yaw 90 stays down.
  EXPECT_TRUE(Near(Engine::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}));
  // Roll takes +X to +Y, which yaw leaves alone. With yaw first, +X would go to -Z and stay there
  // under the roll.
  EXPECT_TRUE(Near(Engine::EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}));
}

}  // namespace
