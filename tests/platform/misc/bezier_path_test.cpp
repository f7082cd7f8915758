// A Bezier path passes through its anchors, is sampled evenly along its
// length by a clamped time, follows its object's transform, re-measures
// when an anchor moves, and refuses too few anchors or a bad index.

#include "platform/misc/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// Samples paths by time and compares the points with known anchors, straight lines or distances.
// The fixture supplies a scene and one object; a test sets the object's transform if it needs one,
// then adds the path to it. Position along a path depends on its measured length, so the tests
// look at points and length together, above all after an anchor changes.
class PathOnObject : public ::testing::Test {
 protected:
  BezierPath& MakePath(std::vector<Vec3> anchors) { return object.AddComponent<BezierPath>(std::move(anchors)); }

  // Declared before object, which is created from it; members are initialized in this order.
  Scene scene;
  GameObject& object = scene.CreateObject("path");
};

// An S-bend through four anchors, off the axes.
const std::vector<Vec3> kBend = {{0, 0, 0}, {2, 1, 0}, {3, 0, 3}, {6, 2, 4}};

TEST_F(PathOnObject, StartsAndEndsAtTheEndAnchorsAndClampsTimesOutsideZeroToOne) {
  BezierPath& path = MakePath(kBend);
  struct Case {
    float t;
    Vec3 expected;
  };
  // NaN fails every ordered comparison, so a plain clamp can let it through. Here it must act as
  // time 0.
  const Case cases[] = {
      {0.0f, kBend.front()}, {1.0f, kBend.back()},   {-0.5f, kBend.front()},
      {1.5f, kBend.back()},  {-1e9f, kBend.front()}, {NAN, kBend.front()},
  };
  for (const Case& c : cases) EXPECT_THAT(path.GetPointAtTime(c.t), Vec3Near(c.expected)) << "t " << c.t;
  EXPECT_EQ(path.NumPoints(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_THAT(path.GetPoint(i), Vec3Near(kBend[static_cast<std::size_t>(i)]));
}

TEST_F(PathOnObject, PassesThroughEveryInnerAnchor) {
  BezierPath& path = MakePath(kBend);
  // Each inner anchor is the path's point nearest to it, at distance ~0.
  for (int i = 1; i < 3; ++i) {
    // Time runs with distance, so the time at which an inner anchor is reached is not known
    // beforehand. The scan finds it: the straight lines between the anchors add up to about 9.3,
    // so 4000 steps lie a few thousandths apart, well under the 0.01 allowed.
    float nearest = 1e9f;
    for (int s = 0; s <= 4000; ++s) {
      nearest = std::min(nearest, Vec3::Distance(path.GetPointAtTime(static_cast<float>(s) / 4000.0f),
                                                 kBend[static_cast<std::size_t>(i)]));
    }
    EXPECT_LT(nearest, 0.01f) << "anchor " << i;
  }
}

TEST_F(PathOnObject, TwoAnchorsMakeAStraightLineSampledLinearly) {
  BezierPath& path = MakePath({{1, 0, 0}, {1, 4, 3}});
  // The anchors differ by (0, 4, 3), a 3-4-5 triangle, so the length is 5.
  EXPECT_NEAR(path.length(), 5.0f, 1e-4f);
  for (const float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
    EXPECT_THAT(path.GetPointAtTime(t), Vec3Near(Vec3{1, 4 * t, 3 * t}, 1e-4f)) << "t " << t;
  }
}

TEST_F(PathOnObject, EqualStepsOfTimeAreEqualStepsOfDistanceOnACurvedPath) {
  BezierPath& path = MakePath(kBend);
  constexpr int kSteps = 50;
  std::vector<float> gaps;
  // Straight distances between neighbouring samples. If time followed the curve's own parameter
  // instead of distance, they would vary from step to step.
  for (int s = 0; s < kSteps; ++s) {
    gaps.push_back(Vec3::Distance(path.GetPointAtTime(static_cast<float>(s) / kSteps),
                                  path.GetPointAtTime(static_cast<float>(s + 1) / kSteps)));
  }
  const float expected = path.length() / kSteps;
  for (int s = 0; s < kSteps; ++s) {
    // A chord is a hair shorter than its arc; 2% allows that and nothing more.
    EXPECT_NEAR(gaps[static_cast<std::size_t>(s)], expected, expected * 0.02f) << "step " << s;
  }
  float sum = 0.0f;
  for (const float gap : gaps) sum += gap;
  // The sum has a tighter limit than the single steps, so gaps that are all slightly short cannot
  // add up unnoticed.
  EXPECT_NEAR(sum, path.length(), path.length() * 0.01f);
  EXPECT_GT(path.length(), Vec3::Distance(kBend.front(), kBend.back())) << "a bend is longer than its chord";
}

TEST_F(PathOnObject, MovingAnAnchorMovesTheSampledPointsAndTheLength) {
  BezierPath& path = MakePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  EXPECT_NEAR(path.length(), 10.0f, 1e-3f);
  // The anchors stay in one line, so the length is just the distance between the ends and goes
  // from 10 to 20. A length kept from before the move would fail here.
  path.MovePoint(2, {0, 0, 20});
  EXPECT_THAT(path.GetPointAtTime(1.0f), Vec3Near({0, 0, 20}));
  EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
  path.MovePoint(0, {0, 3, 0});
  EXPECT_THAT(path.GetPointAtTime(0.0f), Vec3Near({0, 3, 0}));
  EXPECT_THAT(path.GetPoint(0), Vec3Near({0, 3, 0}));
  // The ends are now sqrt(3 * 3 + 20 * 20), about 20.2, apart, and no path between them can be
  // shorter.
  EXPECT_GT(path.length(), 20.0f);
}

TEST_F(PathOnObject, SamplesInWorldSpaceThroughItsObjectsTransform) {
  object.transform().setPosition({10, 0, 0});
  object.transform().setRotation(Quat::Euler(0, 90, 0));  // +z turns to +x
  object.transform().setLocalScale({2, 2, 2});
  BezierPath& path = MakePath({{0, 0, 0}, {0, 0, 1}});
  EXPECT_THAT(path.GetPointAtTime(0.0f), Vec3Near({10, 0, 0}));
  // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), then moved by 10 along x.
  EXPECT_THAT(path.GetPointAtTime(1.0f), Vec3Near({12, 0, 0}));
  EXPECT_THAT(path.GetLocalPointAtTime(1.0f), Vec3Near({0, 0, 1}));
  // Scale does not enter: this path spans 2 world units but reports 1. Code that turns a world
  // speed into path time must allow for that.
  EXPECT_NEAR(path.length(), 1.0f, 1e-5f) << "the length is in local units";
}

TEST_F(PathOnObject, TooFewAnchorsAndBadIndicesAreLoggedAndLeaveThePathAsItWas) {
  BezierPath& path = MakePath({{0, 0, 0}, {0, 0, 2}});
  LogCapture log;
  EXPECT_FALSE(path.SetPoints({{5, 5, 5}}));
  EXPECT_FALSE(path.SetPoints({}));
  // With two anchors the valid indices are 0 and 1, so this is one past the end.
  path.MovePoint(2, {9, 9, 9});
  path.MovePoint(-1, {9, 9, 9});
  // One error for each refused call: two from SetPoints and two from MovePoint.
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_EQ(path.NumPoints(), 2);
  EXPECT_THAT(path.GetPointAtTime(1.0f), Vec3Near({0, 0, 2}));
  EXPECT_NEAR(path.length(), 2.0f, 1e-5f);

  // Earlier refusals do not block a valid call, and the number of anchors may change.
  EXPECT_TRUE(path.SetPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}));
  EXPECT_EQ(path.NumPoints(), 3);
  EXPECT_THAT(path.GetPointAtTime(1.0f), Vec3Near({1, 0, 1}));
}

TEST(BezierPathWithoutAnchors, HasNoLengthAndSamplesTheOrigin) {
  // This path belongs to no object, so it is sampled in local space, which needs no transform.
  const BezierPath path;
  EXPECT_EQ(path.NumPoints(), 0);
  EXPECT_EQ(path.length(), 0.0f);
  EXPECT_THAT(path.GetLocalPointAtTime(0.5f), Vec3Near({0, 0, 0}));
}

}  // namespace
}  // namespace fc
