// Procedural poses: each kind moves as its name says, loops without a seam,
// and the animator reports the pose of its current state and clip time.

#include <gtest/gtest.h>

#include <cmath>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::State;

// Compares field by field with a small tolerance, so that float rounding at the far end of a loop
// is not taken for a seam. A field added to Pose must be added here too, or a difference in it
// goes unnoticed.
bool SamePose(const Pose& a, const Pose& b) {
  const float tolerance = 1e-4f;
  return std::fabs(a.bodyBob - b.bodyBob) < tolerance && std::fabs(a.bodyLean - b.bodyLean) < tolerance &&
         std::fabs(a.armAngle - b.armAngle) < tolerance && std::fabs(a.legSwing - b.legSwing) < tolerance &&
         std::fabs(a.fallAngle - b.fallAngle) < tolerance;
}

TEST(Pose, LoopingKindsMatchAtBothEndsOfTheClip) {
  for (const PoseKind kind : {PoseKind::Idle, PoseKind::Walk, PoseKind::IdleShoot}) {
    EXPECT_TRUE(SamePose(ComputePose(kind, 0.0f), ComputePose(kind, 1.0f))) << static_cast<int>(kind);
  }
}

TEST(Pose, WalkingBobsTwicePerCycleAndSwingsTheLegsBothWays) {
  // Phases 0.25 and 0.75 are half a cycle apart: the bob is equal at both, while the leg swing
  // below has opposite signs.
  EXPECT_NEAR(ComputePose(PoseKind::Walk, 0.25f).bodyBob, ComputePose(PoseKind::Walk, 0.75f).bodyBob, 1e-5f);
  EXPECT_GT(ComputePose(PoseKind::Walk, 0.25f).bodyBob, 0.03f);
  EXPECT_GT(ComputePose(PoseKind::Walk, 0.25f).legSwing, 20.0f);
  EXPECT_LT(ComputePose(PoseKind::Walk, 0.75f).legSwing, -20.0f);
}

TEST(Pose, AThrowWindsUpOverheadAndComesThroughAtTheRelease) {
  const float windUp = ComputePose(PoseKind::Throw, 0.4f).armAngle;
  // Uses the shared constant, so the check moves along if the release phase is changed.
  const float release = ComputePose(PoseKind::Throw, kThrowReleasePhase).armAngle;
  EXPECT_GT(windUp, 150.0f);
  EXPECT_LT(release, windUp - 60.0f);
  EXPECT_GT(ComputePose(PoseKind::Throw, kThrowReleasePhase).bodyLean, 10.0f) << "leans into the throw";
  EXPECT_NEAR(ComputePose(PoseKind::Throw, 1.0f).armAngle, 0.0f, 1e-4f);
}

TEST(Pose, AFallEndsLyingDownAndOutOfRangePhasesAreClamped) {
  EXPECT_EQ(ComputePose(PoseKind::Fall, 0.0f).fallAngle, 0.0f);
  // A fall at constant speed would be at exactly 45 degrees halfway, so anything less means it
  // speeds up later.
  EXPECT_LT(ComputePose(PoseKind::Fall, 0.5f).fallAngle, 45.0f) << "falls faster towards the end";
  EXPECT_FLOAT_EQ(ComputePose(PoseKind::Fall, 1.0f).fallAngle, 90.0f);
  // Phase 3 is clamped to 1 and gives the end pose; wrapping it would give a different phase.
  EXPECT_FLOAT_EQ(ComputePose(PoseKind::Fall, 3.0f).fallAngle, 90.0f);
  EXPECT_TRUE(SamePose(ComputePose(PoseKind::Custom, 0.5f), Pose{}));
}

TEST(Pose, TheAnimatorShowsItsStatesPoseAtItsClipTime) {
  AnimatorController c;
  // With a length of one second, state time and clip phase are the same number, so two steps of
  // 0.25 s must match phase 0.5.
  AnimatorState death = State("Death", 1.0f, false);
  death.clip.pose = PoseKind::Fall;
  c.states = {death};
  c.defaultState = "Death";
  AnimatorTestBed bed;
  bed.Use(c);
  bed.Steps(2, 0.25f);
  EXPECT_TRUE(SamePose(bed.animator.pose(), ComputePose(PoseKind::Fall, 0.5f)));
  // Brings the total to 2.5 s. A looping clip would be back at phase 0.5, below 45 degrees, and
  // not at 90.
  bed.Steps(8, 0.25f);
  EXPECT_FLOAT_EQ(bed.animator.pose().fallAngle, 90.0f) << "a clip that does not loop holds its end";
}

}  // namespace
}  // namespace fc
