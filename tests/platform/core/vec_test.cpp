// Vector helpers and the axis-aligned box.

#include "platform/core/vec.h"

#include <gtest/gtest.h>

#include "platform/core/box3.h"
#include "platform/core/near.h"

namespace fc {
namespace {

using fc::testing::Near;

// Checks vector and box maths on plain values, with no scene involved. The tests share no state
// and can run in any order; several walk a table of inputs beside results worked out by hand.
// Exact equality is used where the result must be one particular value, such as zero or the target
// itself, and a tolerance where rounding may enter.
TEST(VecNormalize, ZeroStaysZeroAndOthersGetUnitLength) {
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
  EXPECT_EQ((Vec3{1e-12f, 0, -1e-12f}).Normalized(), Vec3::Zero()) << "too short to have a direction";
  EXPECT_EQ(Vec2{}.Normalized(), Vec2{});
  // The extremes probe the length calculation: 1e15 squared is 1e30, still within float range, and
  // 1e-4 is short but must count as a direction.
  for (const Vec3 v : {Vec3{3, 0, 4}, Vec3{-1, -1, -1}, Vec3{0, 1e-4f, 0}, Vec3{1e15f, 0, 0}}) {
    EXPECT_NEAR(v.Normalized().Length(), 1.0f, 1e-6f);
    EXPECT_GT(Vec3::Dot(v.Normalized(), v), 0.0f) << "same direction";
  }
  EXPECT_TRUE(Near((Vec3{3, 0, 4}).Normalized(), {0.6f, 0, 0.8f}));
  EXPECT_NEAR((Vec2{0, -5}).Normalized().y, -1.0f, 1e-6f);
}

TEST(VecLerp, TheFactorIsClampedUnlessAskedOtherwise) {
  const Vec3 a{0, 10, -2};
  const Vec3 b{4, 20, 2};
  const struct {
    float t;
    Vec3 expected;
  } cases[] = {{-1.0f, a}, {0.0f, a}, {0.25f, {1, 12.5f, -1}}, {0.5f, {2, 15, 0}}, {1.0f, b}, {7.0f, b}};
  // At t = 0.25, y is 10 + 0.25 * 10 = 12.5 and z is -2 + 0.25 * 4 = -1. The scalar version is
  // checked on y, the Vec2 one on x and z.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(Near(Vec3::Lerp(a, b, c.t), c.expected));
    EXPECT_NEAR(Lerp(a.y, b.y, c.t), c.expected.y, 1e-5f);
    const Vec2 flat = Vec2::Lerp({a.x, a.z}, {b.x, b.z}, c.t);
    EXPECT_NEAR(flat.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(flat.y, c.expected.z, 1e-5f);
  }
  EXPECT_TRUE(Near(Vec3::LerpUnclamped(a, b, 2.0f), {8, 30, 6}));
  EXPECT_NEAR(LerpUnclamped(0.0f, 1.0f, -0.5f), -0.5f, 1e-6f);
}

TEST(VecMoves, MoveTowardsNeverOvershootsAndAngleIsUnsigned) {
  const Vec3 from{0, 0, 0};
  const Vec3 to{0, 0, 10};
  EXPECT_TRUE(Near(Vec3::MoveTowards(from, to, 3), {0, 0, 3}));
  // The step of 10.5 is longer than the distance of 10, so the result must be exactly the target.
  EXPECT_EQ(Vec3::MoveTowards(from, to, 10.5f), to);
  EXPECT_EQ(Vec3::MoveTowards(to, to, 1), to);

  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {0, 0, -1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
  // A zero vector has no direction; the answer is 0, not the NaN a division by its length would
  // give.
  EXPECT_EQ(Vec3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
}

TEST(VecHeading, IsMeasuredFromPlusZTowardsPlusX) {
  const struct {
    Vec3 direction;
    float heading;
  } cases[] = {{{0, 0, 1}, 0}, {{1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{-1, 0, 0}, -90}, {{1, 5, 1}, 45}};
  // Height plays no part: {1, 5, 1} has equal x and z, hence 45.
  for (const auto& c : cases) EXPECT_NEAR(HeadingDegrees(c.direction), c.heading, 1e-4f);
}

TEST(Box3, ContainsIncludesTheFaces) {
  // The second value is the full size: 4 high about y = 0 spans -2 to 2.
  const Box3 box{{1, 0, 0}, {2, 4, 6}};
  EXPECT_EQ(box.Min(), (Vec3{0, -2, -3}));
  EXPECT_EQ(box.Max(), (Vec3{2, 2, 3}));
  const struct {
    Vec3 point;
    bool inside;
  } cases[] = {
      {{1, 0, 0}, true}, {{0, -2, -3}, true}, {{2, 2, 3}, true}, {{2.01f, 0, 0}, false}, {{1, 0, -3.5f}, false}};
  for (const auto& c : cases)
    EXPECT_EQ(box.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

}  // namespace
}  // namespace fc
