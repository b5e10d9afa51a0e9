/*
 * Casts rays at box, sphere and plane colliders through the application's physics scene, and
 * checks the plane's own ray arithmetic as well. Tests place objects with At, add colliders to
 * them, cast, and compare the point, normal, distance or object that comes back. A table of
 * one-shape scenes drives the parameterised test; the other fixture tests cover the choice between
 * several colliders, layers, range, ordering, the static entry point and destruction. No test
 * steps a frame between adding a collider and casting at it, so the physics scene has to know a
 * collider as soon as it is added.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Plane.h"
#include "Engine/Physics/PlaneCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/UI/UIFixture.h"

// Named, so these helpers stay apart from other test files' in a batched (unity) build.
namespace RaycastTests {

using Engine::BoxCollider;
using Engine::LayerMask;
using Engine::PlaneCollider;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::SphereCollider;
using UITesting::Near;

class RaycastTest : public UITesting::UIFixture {
 public:
  // Returns the object so that callers can chain AddComponent and the collider's setters. The
  // Euler angles are in degrees, and the scale defaults to one so that collider sizes read as
  // world sizes.
  Engine::GameObject& At(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                         glm::vec3 scale = glm::vec3(1.0f)) {
    Engine::GameObject& object = Make(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    object.GetTransform().SetLocalScale(scale);
    return object;
  }

 protected:
  // Without the last two arguments the cast has unlimited range and uses the default layers, which
  // leave out the ignore-raycast layer.
  bool Cast(const Ray& ray, RaycastHit& hit, float maxDistance = Engine::PhysicsScene::Infinity,
            unsigned mask = LayerMask::DefaultRaycastLayers) {
    return app.GetPhysics().Raycast(ray, hit, maxDistance, mask);
  }
};

// One row of the table below. The rows are made before a fixture exists, so Build is a function
// that the test body runs on its own fixture.
struct ShapeCase {
  std::string Name;
  std::function<void(RaycastTest&)> Build;
  Ray Cast;
  // Rows expect a miss when the ray starts inside a box or sphere or runs parallel to a plane. A
  // ray that only touches a sphere, one radius off its centre, expects a hit.
  bool Hits;
  // Read only when Hits is true, like Normal, so rows that miss leave both empty.
  glm::vec3 Point;
  // A plane answers from both sides and its normal faces the ray: (0, 1, 0) when hit from above,
  // (0, -1, 0) when hit from below.
  glm::vec3 Normal;
};

class RaycastShapes : public RaycastTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapes, HitWhereTheShapeIs) {
  const ShapeCase& c = GetParam();
  c.Build(*this);
  RaycastHit hit;
  // A wrong answer ends the test here, because the hit's fields mean nothing to compare after an
  // unexpected miss.
  ASSERT_EQ(Cast(c.Cast, hit), c.Hits);
  if (!c.Hits) return;
  EXPECT_TRUE(Near(hit.Point, c.Point));
  EXPECT_TRUE(Near(hit.Normal, c.Normal));
  // The distance is in world units even when the direction is not given at unit length. For
  // GroundPlane the ray runs 10 down and 10 forward, so it is sqrt(200), about 14.14, and not 10.
  EXPECT_NEAR(hit.Distance, glm::length(c.Point - c.Cast.Origin), 1e-3f);
  ASSERT_NE(hit.GetGameObject(), nullptr);
  // Build has to name its object "Shape" for this to hold.
  EXPECT_EQ(hit.GetGameObject()->GetName(), "Shape");
}

// Rows that set no size rely on the defaults: a box 1 across and a sphere of radius 0.5. BoxScaled
// stretches z by 4, which puts the near face at 10 - 2 = 8; SphereScaledByLargestAxis takes the 3
// from y, so the radius is 1.5 and the hit at 8.5. A plane of size (4, 2) reaches 2 along x and 1
// along z, so (1.9, 0.9) is inside and z = 1.1 is outside. The last argument names each test after
// its row, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RaycastShapes,
    testing::Values(
        ShapeCase{"BoxFront", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}).AddComponent<BoxCollider>().SetSize({2, 2, 2}); },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 9}, {0, 0, -1}},
        ShapeCase{"BoxOffCentreCentre",
                  [](RaycastTest& fixture) {
                    auto& box = fixture.At("Shape", {0, 0, 10}).AddComponent<BoxCollider>();
                    // The centre is an offset from the object: the box sits at (0, 3, 10), and its
                    // near face at 10 - 0.5 = 9.5.
                    box.SetCenter({0, 3, 0});
                    box.SetSize({1, 1, 1});
                  },
                  Ray({0, 3, 0}, {0, 0, 1}), true, {0, 3, 9.5f}, {0, 0, -1}},
        ShapeCase{"BoxMissed", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}).AddComponent<BoxCollider>(); },
                  Ray({2, 0, 0}, {0, 0, 1}), false, {}, {}},
        // Pitched 90 degrees, the long axis points down and the short one along the ray.
        ShapeCase{"BoxTurned",
                  [](RaycastTest& fixture) {
                    // The y size of 1 now lies along the ray, so the near face is at 10 - 0.5 =
                    // 9.5. Without the rotation the z size of 4 would put it at 10 - 2 = 8.
                    fixture.At("Shape", {0, 0, 10}, {90, 0, 0}).AddComponent<BoxCollider>().SetSize({1, 1, 4});
                  },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 9.5f}, {0, 0, -1}},
        ShapeCase{"BoxScaled",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}, {}, {1, 1, 4}).AddComponent<BoxCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 8}, {0, 0, -1}},
        ShapeCase{"BoxFromAbove", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<BoxCollider>(); },
                  Ray({0, 5, 0}, {0, -1, 0}), true, {0, 0.5f, 0}, {0, 1, 0}},
        ShapeCase{"RayStartingInsideABox", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<BoxCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), false, {}, {}},
        ShapeCase{"Sphere", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}).AddComponent<SphereCollider>().SetRadius(2); },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 8}, {0, 0, -1}},
        ShapeCase{"SphereGrazed",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}).AddComponent<SphereCollider>().SetRadius(1); },
                  Ray({1, 0, 0}, {0, 0, 1}), true, {1, 0, 10}, {1, 0, 0}},
        ShapeCase{"SphereScaledByLargestAxis",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 10}, {}, {1, 3, 1}).AddComponent<SphereCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 8.5f}, {0, 0, -1}},
        ShapeCase{"SphereBehind", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, -10}).AddComponent<SphereCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), false, {}, {}},
        ShapeCase{"RayStartingInsideASphere",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<SphereCollider>().SetRadius(3); },
                  Ray({0, 0, 0}, {0, 0, 1}), false, {}, {}},
        ShapeCase{"GroundPlane", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<PlaneCollider>(); },
                  Ray({0, 10, -10}, {0, -1, 1}), true, {0, 0, 0}, {0, 1, 0}},
        ShapeCase{"GroundPlaneFromBelow", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<PlaneCollider>(); },
                  Ray({3, -2, 0}, {0, 1, 0}), true, {3, 0, 0}, {0, -1, 0}},
        ShapeCase{"FinitePlaneInside",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<PlaneCollider>().SetSize({4, 2}); },
                  Ray({1.9f, 5, 0.9f}, {0, -1, 0}), true, {1.9f, 0, 0.9f}, {0, 1, 0}},
        ShapeCase{"FinitePlaneOutside",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<PlaneCollider>().SetSize({4, 2}); },
                  Ray({0, 5, 1.1f}, {0, -1, 0}), false, {}, {}},
        ShapeCase{"TiltedPlane",
                  [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 5}, {-90, 0, 0}).AddComponent<PlaneCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), true, {0, 0, 5}, {0, 0, -1}},
        ShapeCase{"ParallelToThePlane", [](RaycastTest& fixture) { fixture.At("Shape", {0, 0, 0}).AddComponent<PlaneCollider>(); },
                  Ray({0, 1, 0}, {1, 0, 0}), false, {}, {}}),
    [](const testing::TestParamInfo<ShapeCase>& p) { return p.param.Name; });

TEST_F(RaycastTest, NearestHitWinsAndDisabledOrInactiveCollidersAreSkipped) {
  // The far collider is added first, so taking the first one added would give the wrong answer.
  auto& far = At("Far", {0, 0, 20}).AddComponent<BoxCollider>();
  auto& near = At("Near", {0, 0, 5}).AddComponent<SphereCollider>();
  RaycastHit hit;
  const Ray ray({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(Cast(ray, hit));
  EXPECT_EQ(hit.Collider.Get(), &near);

  // This switches off the component alone, while the object stays active; the far case below
  // switches off the whole object instead. Both must count from the very next cast.
  near.SetEnabled(false);
  ASSERT_TRUE(Cast(ray, hit));
  EXPECT_EQ(hit.Collider.Get(), &far);

  far.GetGameObject().SetActive(false);
  EXPECT_FALSE(Cast(ray, hit));
  near.SetEnabled(true);
  ASSERT_TRUE(Cast(ray, hit));
  EXPECT_EQ(hit.Collider.Get(), &near);
}

TEST_F(RaycastTest, LayerMasksAndMaxDistanceChooseWhatCounts) {
  Engine::GameObject& near = At("Near", {0, 0, 5});
  near.AddComponent<BoxCollider>();
  // SetLayer takes the layer's number, while a cast takes a mask of bits; LayerMask::Of turns the
  // one into the other.
  near.SetLayer(8);
  Engine::GameObject& far = At("Far", {0, 0, 20});
  far.AddComponent<BoxCollider>();
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;

  // With the near box's layer masked out the ray goes through it and reaches the far one.
  ASSERT_TRUE(Cast(ray, hit, 100, LayerMask::Everything & ~LayerMask::Of(8)));
  EXPECT_EQ(hit.GetGameObject(), &far);
  ASSERT_TRUE(Cast(ray, hit, 100, LayerMask::Of(8)));
  EXPECT_EQ(hit.GetGameObject(), &near);
  EXPECT_FALSE(Cast(ray, hit, 100, LayerMask::Of(3)));

  EXPECT_FALSE(Cast(ray, hit, 4.4f)) << "the near box's face is at 4.5";
  // The range is inclusive: the face is at 5 - 0.5 = 4.5, and a range of exactly 4.5 still reaches
  // it.
  EXPECT_TRUE(Cast(ray, hit, 4.5f));

  near.SetLayer(LayerMask::IgnoreRaycastLayer);
  ASSERT_TRUE(Cast(ray, hit));
  EXPECT_EQ(hit.GetGameObject(), &far) << "the default mask leaves the ignore-raycast layer out";
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  // Added as C, A, B so that the expected order can only come from the distances.
  At("C", {0, 0, 30}).AddComponent<BoxCollider>();
  At("A", {0, 0, 10}).AddComponent<SphereCollider>();
  At("B", {0, 0, 20}).AddComponent<BoxCollider>();
  // Spans x from 4.5 to 5.5, well off a ray along x = 0, so it must not be counted.
  At("Elsewhere", {5, 0, 15}).AddComponent<BoxCollider>();
  std::vector<RaycastHit> hits;
  EXPECT_EQ(app.GetPhysics().RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), hits), 3);
  // Stops the test before the indexing below if a hit is missing.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].GetGameObject()->GetName(), "A");
  EXPECT_EQ(hits[1].GetGameObject()->GetName(), "B");
  EXPECT_EQ(hits[2].GetGameObject()->GetName(), "C");
}

TEST_F(RaycastTest, TheStaticFacadeAsksTheCurrentApplication) {
  At("Ball", {0, 0, 10}).AddComponent<SphereCollider>();
  RaycastHit hit;
  // No application is passed in, so the call has to find the fixture's one by itself. The sphere's
  // near side is at 10 - 0.5 = 9.5.
  ASSERT_TRUE(Engine::Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.Distance, 9.5f, 1e-4f);
}

TEST_F(RaycastTest, DestroyedCollidersLeaveTheScene) {
  auto& box = At("Box", {0, 0, 10}).AddComponent<BoxCollider>();
  Engine::Object::Destroy(&box.GetGameObject());
  // A frame runs between the destruction and the checks, so the test does not say whether the
  // collider can still be hit in between.
  Step();
  RaycastHit hit;
  EXPECT_FALSE(Cast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  // A missed ray could also mean a collider that is merely disabled; the empty list shows that the
  // scene has let go of it.
  EXPECT_TRUE(app.GetPhysics().Colliders().empty());
}

TEST(PlaneTest, RaycastTellsParallelFromBehind) {
  const Engine::Plane ground({0, 1, 0}, glm::vec3(0, 0, 0));
  float enter = -1;
  // The distance is measured along the ray: 10 down and 10 forward give sqrt(200).
  EXPECT_TRUE(ground.Raycast(Ray({0, 10, -10}, {0, -1, 1}), enter));
  EXPECT_NEAR(enter, std::sqrt(200.0f), 1e-3f);
  // Both kinds of miss return false, and the distance tells them apart: zero for parallel,
  // negative for behind. It still holds 14.14 from the call before, so the zero has to be written
  // by this one.
  EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {1, 0, 0}), enter));
  EXPECT_EQ(enter, 0.0f) << "parallel";
  EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));
  EXPECT_LT(enter, 0.0f) << "behind";
  // The plane is y = 0, so the distance is the point's y, and the closest point keeps x and z.
  EXPECT_NEAR(ground.GetDistanceToPoint({4, 3, 1}), 3.0f, 1e-6f);
  EXPECT_TRUE(Near(ground.ClosestPointOnPlane({4, 3, 1}), {4, 0, 1}));
}

}  // namespace
