// Rotations in the world's conventions: y up, yaw 0 faces +z, a positive yaw
// turns +z towards +x, a positive pitch tips +z downwards.

#include "platform/core/quat.h"

#include <gtest/gtest.h>

#include "platform/core/near.h"

namespace fc {
namespace {

using fc::testing::Near;
using fc::testing::SameRotation;

TEST(QuatConventions, EulerRotationsMoveTheAxesAsTheWorldExpects) {
  const struct {
    const char* name;
    // Euler angles are in degrees: x is pitch, y is yaw and z is roll.
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
  } cases[] = {
      {"positive yaw turns +z towards +x", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {"and +x towards -z", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"negative yaw turns +z towards -x", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      {"half turn", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
      {"positive pitch tips +z down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"positive roll turns +x towards +y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {"pitch applies before yaw", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
      {"roll applies before pitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      {"up is untouched by yaw", {0, 123, 0}, {0, 1, 0}, {0, 1, 0}},
  };
  // The rows with two angles pin the order. For {90, 90, 0}, pitch leaves +x alone and yaw then
  // takes it to -z; yaw first would end at +y. For {90, 0, 90}, roll takes +x to +y and pitch
  // takes that to +z; the other order would stop at +y.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.expected));
  }
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, Vec3::Up()), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quat::AngleAxis(45, {0, 0, 0}), Quat::Identity())) << "no axis, no rotation";
}

TEST(QuatConventions, HeadingOfAYawedForwardIsTheYaw) {
  // The heading is signed, so -45 reads back as -45 and not 315. The yaws stay clear of 180, where
  // rounding could flip the sign and a plain difference would be near 360.
  for (const float yaw : {0.0f, 30.0f, 90.0f, 135.0f, -45.0f, -170.0f}) {
    SCOPED_TRACE(yaw);
    EXPECT_NEAR(HeadingDegrees(Quat::Euler(0, yaw, 0).Forward()), yaw, 1e-3f);
  }
}

TEST(QuatEuler, AnglesReadBackInZeroTo360) {
  const struct {
    Vec3 input;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{30, 0, 0}, {30, 0, 0}},         {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},       {{-30, -90, 10}, {330, 270, 10}}, {{10, 400, -20}, {10, 40, 340}},
      {{45, 135, -60}, {45, 135, 300}}, {{0, -180, 0}, {0, 180, 0}},      {{-89, 10, 0}, {271, 10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
    // Inputs may be negative or beyond a full turn: {10, 400, -20} reads back as {10, 40, 340},
    // since 400 - 360 = 40 and -20 + 360 = 340.
    const Vec3 angles = Quat::Euler(c.input).EulerAngles();
    for (const float a : {angles.x, angles.y, angles.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Compare through DeltaAngle because a tiny rounding error below zero may read back as
    // 359.999, which is close to 0 as an angle but not as a number.
    EXPECT_NEAR(DeltaAngle(angles.x, c.expected.x), 0.0f, 1e-2f);
    EXPECT_NEAR(DeltaAngle(angles.y, c.expected.y), 0.0f, 1e-2f);
    EXPECT_NEAR(DeltaAngle(angles.z, c.expected.z), 0.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::Euler(angles), Quat::Euler(c.input))) << "the angles rebuild the rotation";
  }
}

TEST(QuatEuler, StraightUpOrDownStillRebuildsTheRotation) {
  // With pitch at 90 or -90, yaw and roll turn about the same axis, so many angle triples describe
  // one rotation and the angles themselves cannot be compared. Where forward and right end up
  // fixes the whole rotation, so those two are checked instead.
  for (const Vec3 input : {Vec3{90, 30, 0}, Vec3{-90, 200, 0}, Vec3{90, 0, 45}}) {
    SCOPED_TRACE(::testing::Message() << input.x << ", " << input.y << ", " << input.z);
    const Vec3 angles = Quat::Euler(input).EulerAngles();
    EXPECT_TRUE(Near(Quat::Euler(angles) * Vec3::Forward(), Quat::Euler(input) * Vec3::Forward(), 1e-3f));
    EXPECT_TRUE(Near(Quat::Euler(angles) * Vec3::Right(), Quat::Euler(input) * Vec3::Right(), 1e-3f));
  }
}

TEST(QuatLookRotation, ForwardPointsAlongTheDirectionWithUpKeptHigh) {
  // Several directions are not unit length, such as {0, 0, -3}: only the direction may matter,
  // hence the Normalized() in the comparison.
  const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -3}, {-1, 0, 1}, {1, 1, 1}, {0.2f, -0.9f, 0.1f}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
    const Quat q = Quat::LookRotation(d);
    EXPECT_TRUE(Near(q.Forward(), d.Normalized()));
    EXPECT_NEAR(q.Right().y, 0.0f, 1e-5f) << "no roll: right stays level";
    // A level right axis alone would also allow an upside-down result; the positive up component
    // rules that out.
    EXPECT_GT(q.Up().y, 0.0f);
    // The dot product of a quaternion with itself is its squared length, so this checks that the
    // result is a unit quaternion.
    EXPECT_NEAR(Quat::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(SameRotation(Quat::LookRotation({1, 0, 0}), Quat::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, -1}), Quat::Euler(0, 180, 0)));
}

TEST(QuatLookRotation, DegenerateAndCustomUpCases) {
  EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, 0}), Quat::Identity()));
  // Forward is parallel to the default up here, so their cross product is zero and gives no right
  // axis. The test does not say which up must be chosen, only that the axes are perpendicular and
  // correctly handed.
  for (const Vec3 d : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
    SCOPED_TRACE(d.y);
    const Quat q = Quat::LookRotation(d);
    EXPECT_TRUE(Near(q.Forward(), d.Normalized())) << "forward along up still works";
    EXPECT_NEAR(Vec3::Dot(q.Up(), q.Forward()), 0.0f, 1e-5f);
    // In these axes y cross z is x, so up cross forward must equal right; a mirrored basis would
    // give the opposite sign.
    EXPECT_TRUE(Near(Vec3::Cross(q.Up(), q.Forward()), q.Right())) << "a proper rotation, not a mirror";
  }
  // The custom up is already perpendicular to forward, so it can be met exactly and not just
  // approximately.
  const Quat sideways = Quat::LookRotation({0, 0, 1}, {1, 0, 0});
  EXPECT_TRUE(Near(sideways.Forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(sideways.Up(), {1, 0, 0}));
}

TEST(QuatSlerp, EndsMidpointsClampingAndTheShorterArc) {
  const Quat a = Quat::Identity();
  const Quat b = Quat::Euler(0, 90, 0);
  const struct {
    const char* name;
    float t;
    float expectedYaw;
  } cases[] = {
      {"start", 0.0f, 0},        {"end", 1.0f, 90},           {"midpoint", 0.5f, 45},
      {"quarter", 0.25f, 22.5f}, {"clamped below", -1.0f, 0}, {"clamped above", 3.0f, 90},
  };
  // The expected yaw is 90 * t with t held to 0..1: 0.25 gives 22.5, and 3.0 gives 90, not 270.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, c.t), Quat::Euler(0, c.expectedYaw, 0)));
  }
  // Without clamping, t = 2 carries on past b by the same arc again, from 90 to 180.
  EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::Euler(0, 180, 0)));
  // The short way from 10 to 350 is 20 degrees across 0, so the midpoint is 0; averaging the
  // numbers would give 180.
  EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, 10, 0), Quat::Euler(0, 350, 0), 0.5f), Quat::Identity()))
      << "through 0, not through 180";
  // Negating b makes its dot product with a negative. Blending without first flipping one sign
  // would follow the 270 degree arc, with its midpoint at yaw -135 instead of 45.
  const Quat negatedB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, negatedB, 0.5f), Quat::Euler(0, 45, 0))) << "q and -q are one rotation";
  // At 0.01 degrees the dot product rounds to 1 in float, and dividing by the sine of the angle
  // between the ends would then divide by zero. A NaN result fails SameRotation, whose <=
  // comparison is false for NaN.
  const Quat nearly = Quat::Euler(0, 0.01f, 0);
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, nearly, 0.5f), Quat::Euler(0, 0.005f, 0))) << "nearly equal ends stay finite";
}

TEST(QuatFromTo, TakesOneDirectionOntoTheOtherByTheShortestTurn) {
  const struct {
    Vec3 from;
    Vec3 to;
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 1}, {0, 0, 1}},     {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -1, 0}},
      {{0, 0, 2}, {0, 0, -5}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 1, 0}, {1, 1, 0}},
  };
  // The rows include equal directions and exact opposites. For opposites the cross product is
  // zero, so no single axis is implied and any perpendicular one gives a valid half turn.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from.x << ", " << c.from.y << ", " << c.from.z << " -> " << c.to.x << ", "
                                      << c.to.y << ", " << c.to.z);
    const Quat q = Quat::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // Many rotations take one direction onto another, because a spin about the target can be added
    // freely. Requiring the rotation angle to equal the angle between the vectors leaves only the
    // shortest.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 5e-2f) << "no detour";
  }
  // A zero vector has no direction to turn from, so the result must be no rotation.
  EXPECT_TRUE(SameRotation(Quat::FromToRotation({0, 0, 0}, {1, 0, 0}), Quat::Identity()));
}

TEST(QuatAlgebra, CompositionInverseAngleAndRotateTowards) {
  const Quat a = Quat::Euler(10, 40, -20);
  const Quat b = Quat::Euler(-30, 100, 5);
  const Vec3 v{0.3f, -1.2f, 2.0f};
  EXPECT_TRUE(Near((a * b) * v, a * (b * v))) << "a * b applies b first";
  EXPECT_TRUE(Near(a.Inverse() * (a * v), v));
  EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 20, 0), Quat::Euler(0, 80, 0)), 60.0f, 1e-2f);

  const Quat from = Quat::Identity();
  const Quat to = Quat::Euler(0, 90, 0);
  // The third argument is the largest step in degrees: 30 of the 90 gives yaw 30, while 500
  // exceeds the gap and must stop at the goal.
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 30), Quat::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 500), to)) << "never past the goal";
}

TEST(QuatAlgebra, DeltaAngleIsTheSignedShortestDifference) {
  const struct {
    float a;
    float b;
    float expected;
  } cases[] = {{0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 720, 0}, {-170, 170, -20}};
  for (const auto& c : cases) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

}  // namespace
}  // namespace fc
