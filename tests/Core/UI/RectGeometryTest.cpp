/*
 * Checks the anchor and offset arithmetic of a UI rectangle without an engine: blending, moving
 * anchors while the corners stay put, distance, clamping and copying to and from a rectangle type.
 * A corner is the parent size times its anchor plus its offset, and the expected numbers follow
 * from that. A recording fake stands in for the transform where the order of writes matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "Core/UI/RectGeometry.h"

namespace {

using Core::UI::RectGeometry;
using Quillfern::Helpers::Ranges::FloatRange;

// A UI rectangle that records the order of writes.
struct FakeRect {
  glm::vec2 anchorMin{0}, anchorMax{0}, offsetMin{0}, offsetMax{0};
  // One entry a setter call, in call order, so a test can see both the sequence and any repeated
  // write.
  std::vector<std::string> writes;
  glm::vec2 AnchorMin() const { return anchorMin; }
  glm::vec2 AnchorMax() const { return anchorMax; }
  glm::vec2 OffsetMin() const { return offsetMin; }
  glm::vec2 OffsetMax() const { return offsetMax; }
  void SetAnchorMin(glm::vec2 v) { anchorMin = v, writes.push_back("anchorMin"); }
  void SetAnchorMax(glm::vec2 v) { anchorMax = v, writes.push_back("anchorMax"); }
  void SetOffsetMin(glm::vec2 v) { offsetMin = v, writes.push_back("offsetMin"); }
  void SetOffsetMax(glm::vec2 v) { offsetMax = v, writes.push_back("offsetMax"); }
};

// The lower-left and upper-right corners in a parent of the given size.
glm::vec4 Corners(const RectGeometry& g, glm::vec2 parent) {
  const glm::vec2 low = parent * g.anchorMin + g.offsetMin;
  const glm::vec2 high = parent * g.anchorMax + g.offsetMax;
  return {low, high};
}

TEST(RectGeometry, LerpClampsAndLerpUnclampedGoesBeyond) {
  const RectGeometry source({0, 0}, {0, 1}, {0, 0}, {10, 0});
  const RectGeometry target({1, 0}, {1, 1}, {-20, 0}, {0, 0});
  EXPECT_EQ(RectGeometry::Lerp(source, target, 1.5f), target);
  EXPECT_EQ(RectGeometry::Lerp(source, target, -1), source);
  EXPECT_EQ(RectGeometry::Lerp(source, target, 0.5f), RectGeometry({0.5f, 0}, {0.5f, 1}, {-10, 0}, {5, 0}));
  // The line simply continues: offsetMax.x is 10 + 1.5 × (0 - 10) = -5.
  EXPECT_EQ(RectGeometry::LerpUnclamped(source, target, 1.5f),
            RectGeometry({1.5f, 0}, {1.5f, 1}, {-30, 0}, {-5, 0}));
}

TEST(RectGeometry, InvariantAnchorsKeepTheCornersInPlace) {
  const glm::vec2 parent(200, 100);
  // In the 200 x 100 parent the corners are (50, 50) + (-5, -10) = (45, 40) and (150, 50) + (5,
  // 10) = (155, 60).
  RectGeometry g({0.25f, 0.5f}, {0.75f, 0.5f}, {-5, -10}, {5, 10});
  const glm::vec4 before = Corners(g, parent);
  g.SetInvariantAnchorMin({0, 0}, parent);
  g.SetInvariantAnchorMax({1, 1}, parent);
  EXPECT_EQ(g.anchorMin, glm::vec2(0, 0));
  EXPECT_EQ(g.anchorMax, glm::vec2(1, 1));
  // With the lower anchor at the parent's origin, the offset equals the corner itself. The upper
  // offset is measured from (200, 100): 155 - 200 = -45 and 60 - 100 = -40.
  EXPECT_EQ(g.offsetMin, glm::vec2(45, 40));
  EXPECT_EQ(g.offsetMax, glm::vec2(-45, -40));
  EXPECT_EQ(Corners(g, parent), before);
}

TEST(RectGeometry, SqrDistanceSumsTheCornerDistances) {
  const glm::vec2 parent(100, 50);
  const RectGeometry a({0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Its corners are (10, 3) and (96, 50), against (0, 0) and (100, 50) for the full rectangle. The
  // result is the sum of squares, with no root taken.
  const RectGeometry b({0.1f, 0}, {1, 1}, {0, 3}, {-4, 0});
  // Lower-left corners: (-10, -3); upper-right: (4, 0).
  EXPECT_FLOAT_EQ(a.SqrDistance(b, parent), 100 + 9 + 16);
  EXPECT_FLOAT_EQ(a.SqrDistance(a, parent), 0);
  // Same corners expressed on other anchors are no distance apart.
  RectGeometry moved = b;
  moved.SetInvariantAnchorMin({0.5f, 0.5f}, parent);
  // Moving the anchors recomputes the offsets in floating point, so a tiny remainder is allowed.
  EXPECT_NEAR(b.SqrDistance(moved, parent), 0, 1e-6f);
}

TEST(RectGeometry, ClampKeepsOffsetsBetweenBoundsReexpressedOnItsAnchors) {
  const glm::vec2 parent(200, 100);
  // A knob anchored at the left edge's middle; the bounds are given on full-parent anchors.
  RectGeometry knob({0, 0.5f}, {0, 0.5f}, {-300, -10}, {50, 10});
  const RectGeometry low({0, 0}, {1, 1}, {0, 40}, {-200, -60});     // on the knob's anchors: (0, -10), (0, -10)
  const RectGeometry high({0, 0}, {1, 1}, {100, 40}, {-100, -40});  // (100, -10), (100, 10)
  const RectGeometry lowCopy = low;
  // offsetMin.x is -300 and rises to 0; offsetMax (50, 10) lies between (0, -10) and (100, 10).
  // Each offset is held by its own pair of bounds.
  knob.Clamp(low, high, parent);
  EXPECT_EQ(knob.offsetMin, glm::vec2(0, -10)) << "x below its bound rises to it";
  EXPECT_EQ(knob.offsetMax, glm::vec2(50, 10)) << "inside stays";
  EXPECT_EQ(low, lowCopy) << "the caller's bounds are not changed";
  // Too far right and too high: both x values drop to 100, offsetMin.y drops from 0 to -10 because
  // both its bounds are -10, and offsetMax.y drops from 30 to 10.
  RectGeometry far({0, 0.5f}, {0, 0.5f}, {500, 0}, {500, 30});
  far.Clamp(low, high, parent);
  EXPECT_EQ(far.offsetMin, glm::vec2(100, -10));
  EXPECT_EQ(far.offsetMax, glm::vec2(100, 10));
}

TEST(RectGeometry, AnchorRangesConversionsAndApply) {
  RectGeometry g({0.2f, 0.1f}, {0.8f, 0.9f});
  EXPECT_EQ(g.AnchorX(), FloatRange(0.2f, 0.8f));
  EXPECT_EQ(g.AnchorY(), FloatRange(0.1f, 0.9f));
  g.SetAnchorX(FloatRange(0.7f, 0.3f));  // a range keeps its ends in order
  EXPECT_EQ(g.anchorMin.x, 0.3f);
  EXPECT_EQ(g.anchorMax.x, 0.7f);
  g.SetAnchorY({0, 1});
  EXPECT_EQ(g.anchorMin.y, 0);
  EXPECT_EQ(g.anchorMax.y, 1);

  EXPECT_EQ(RectGeometry::Full, RectGeometry({0, 0}, {1, 1}, {0, 0}, {0, 0}));

  FakeRect rect;
  const RectGeometry placed({0, 0}, {1, 0}, {1, 2}, {3, 4});
  placed.Apply(rect);
  // Comparing the whole list shows that the anchors go before the offsets and that each setter
  // runs exactly once.
  EXPECT_EQ(rect.writes, (std::vector<std::string>{"anchorMin", "anchorMax", "offsetMin", "offsetMax"}));
  EXPECT_EQ(RectGeometry(rect), placed);
}

}  // namespace
