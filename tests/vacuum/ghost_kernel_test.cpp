// The ghost kernel's law (OrbitParticle) and the "Ghost" program run on
// every compute back-end this machine has, against the law on the same
// input within float tolerance; work items past numParticles are left
// alone.

#include "vacuum/ghost_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gpu/compute_helper.h"
#include "gpu/compute_toolkit_support.h"
#include "support/vec_matchers.h"
#include "vacuum/ghost_particles.h"

namespace fc {
namespace {

using testing::Vec3Near;

// Sets the fields the law reads as input and leaves velocity at its default, so a test that cares
// about the old velocity sets it afterwards.
GhostParticle Particle(Vec3 position, Vec2 ellipse, float speed, Vec3 iHat, Vec3 jHat) {
  GhostParticle p;
  p.position = position;
  p.ellipse = ellipse;
  p.speed = speed;
  p.iHat = iHat;
  p.jHat = jHat;
  return p;
}

// Every case starts from the origin with the same particle, so the expected position is also the
// whole displacement of the step. That is what lets one table check position, drawn point and
// velocity together.
TEST(GhostKernelLaw, MovesEachParticleTowardsItsSlotOnTheOrbitAboutTheTarget) {
  const Vec3 i{1.0f, 0.0f, 0.0f};
  const Vec3 j{0.0f, 0.0f, 1.0f};
  GhostKernelValues base;
  base.deltaTime = 0.1f;
  base.target = {2.0f, 1.0f, 3.0f, 0.0f};
  base.size = 0.3f;
  base.speedMultiplier = 2.0f;
  base.orbitRadiusMultiplier = 1.5f;
  base.time = 0.25f;
  // 20 * 0.1 gives 2, and the expected landing on the slot shows that the factor is capped at 1
  // instead of overshooting.
  base.moveToTargetSpeed = 20.0f;  // follow factor 1: lands on the slot
  struct Case {
    const char* name;
    int index;
    GhostKernelValues values;
    Vec3 expected;
  };
  // 0.25 * 0.5 * 2 = 0.25 radians, the angle of index 0; a higher index adds its own offset to
  // this.
  const float angle0 = 0.25f * 0.5f * 2.0f;  // time * speed * speedMultiplier
  const float angle1 = angle0 + 2.39996323f;
  GhostKernelValues half = base;
  half.moveToTargetSpeed = 5.0f;  // follow factor 0.5
  GhostKernelValues noOrbit = base;
  noOrbit.orbitRadiusMultiplier = 0.0f;
  // The ellipse's x scales the cosine along iHat and its y the sine along jHat, then the radius
  // multiplier scales both. With angle 0.25 this is about (2.58, 1, 3.30): 2 + 0.969 * 0.4 * 1.5
  // and 3 + 0.247 * 0.8 * 1.5, with y unchanged because neither axis has a y part.
  const Vec3 slot0 = Vec3{2.0f, 1.0f, 3.0f} + (i * (std::cos(angle0) * 0.4f) + j * (std::sin(angle0) * 0.8f)) * 1.5f;
  const Vec3 slot1 = Vec3{2.0f, 1.0f, 3.0f} + (i * (std::cos(angle1) * 0.4f) + j * (std::sin(angle1) * 0.8f)) * 1.5f;
  const Case cases[] = {
      {"on its slot", 0, base, slot0},
      {"the next index is a golden angle further on", 1, base, slot1},
      {"half way there", 0, half, slot0 * 0.5f},
      {"orbits shrunk to nothing: at the target", 0, noOrbit, {2.0f, 1.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    // Built anew for each case because OrbitParticle moves the particle it is given. Starting at
    // zero is also why half the follow factor can be expected as slot0 * 0.5.
    GhostParticle p = Particle(Vec3::Zero(), {0.4f, 0.8f}, 0.5f, i, j);
    const Vec4 drawn = OrbitParticle(p, c.index, c.values);
    EXPECT_THAT(p.position, Vec3Near(c.expected, 1e-5f)) << c.name;
    EXPECT_THAT((Vec3{drawn.x, drawn.y, drawn.z}), Vec3Near(c.expected, 1e-5f)) << c.name;
    EXPECT_EQ(drawn.w, 0.3f) << c.name;
    // Velocity is the displacement of the frame over its duration. Dividing by 0.1 makes a
    // position error ten times larger, hence 1e-4 here against 1e-5 above.
    EXPECT_THAT(p.velocity, Vec3Near(c.expected / c.values.deltaTime, 1e-4f)) << c.name;
  }
}

// deltaTime is not set here, so the test rests on its default being zero. The step must then give
// a velocity of exactly zero, not the NaN of 0 / 0, which would fail the equality.
TEST(GhostKernelLaw, AFrameOfNoTimeMovesNothing) {
  GhostParticle p = Particle({1.0f, 2.0f, 3.0f}, {0.5f, 0.5f}, 1.0f, {1, 0, 0}, {0, 1, 0});
  // A velocity other than zero to begin with, so the check below shows that it is overwritten and
  // not merely left alone.
  p.velocity = {4.0f, 4.0f, 4.0f};
  GhostKernelValues values;
  values.target = {9.0f, 9.0f, 9.0f, 0.0f};
  values.moveToTargetSpeed = 5.0f;
  values.orbitRadiusMultiplier = 1.0f;
  values.size = 0.1f;
  const Vec4 drawn = OrbitParticle(p, 3, values);
  EXPECT_EQ(p.position, (Vec3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(p.velocity, Vec3::Zero());
  EXPECT_EQ(drawn, (Vec4{1.0f, 2.0f, 3.0f, 0.1f}));
}

TEST(GhostKernelLaw, AParticleAtRestOnItsOrbitSwirlsOnItInTime) {
  // With the follow factor 1 the particle is on its ellipse every frame.
  GhostParticle p = Particle(Vec3::Zero(), {0.6f, 0.3f}, 1.0f, {0, 1, 0}, {0, 0, 1});
  GhostKernelValues values;
  values.deltaTime = 0.05f;
  values.moveToTargetSpeed = 20.0f;
  values.speedMultiplier = 5.0f;
  values.orbitRadiusMultiplier = 1.0f;
  // The angle grows by 0.05 * 1 * 5 = 0.25 radians a frame, so the 40 frames reach 9.75 radians,
  // about one and a half turns, and pass through all four quadrants.
  for (int frame = 0; frame < 40; ++frame) {
    values.time = static_cast<float>(frame) * values.deltaTime;
    OrbitParticle(p, 0, values);
    // The orbit lies in the y-z plane, with half axes 0.6 along y and 0.3 along z, so on the
    // ellipse this sum is cos² + sin² = 1.
    const float onEllipse =
        (p.position.y / 0.6f) * (p.position.y / 0.6f) + (p.position.z / 0.3f) * (p.position.z / 0.3f);
    EXPECT_NEAR(onEllipse, 1.0f, 1e-4f) << frame;
    EXPECT_EQ(p.position.x, 0.0f);
  }
}

class GhostKernelOnBackend : public testing::ToolkitOnBackend {};

// 70 particles in the buffer, 67 counted: two groups of 64 run, the three
// past the count keep their bytes. Several frames of changing values, each
// checked against the law on the same input.
TEST_P(GhostKernelOnBackend, RunsTheLawOverTheCountedParticles) {
  RegisterGhostCpuKernel();
  ComputeProgramId program = 0;
  ASSERT_TRUE(ComputeHelper::LoadComputeShader(compute(), program, GhostKernel::kProgram));
  const std::optional<ThreadGroupSize> group = ComputeHelper::GetThreadGroupSizes(device(), program);
  ASSERT_TRUE(group);
  // The counts below are chosen for this size: 67 items round up to two groups, or 128 work items,
  // so 61 of them run past the count and must do nothing.
  EXPECT_EQ(group->x, 64);

  constexpr int kBuffer = 70;
  constexpr int kCounted = 67;
  Random random(21);
  // Serves first as the initial contents of the particle buffer and then as the reference state
  // that OrbitParticle advances, so it has to be uploaded before the frame loop changes it.
  std::vector<GhostParticle> expected = MakeGhostParticles(random, kBuffer, {1.0f, 0.5f, -1.0f});
  ComputeBufferId particles = 0;
  ComputeBufferId positions = 0;
  ComputeHelper::CreateAndSetBuffer<GhostParticle>(device(), particles, expected, program, GhostKernel::kParticles);
  // Created from a count alone, with no data; the last check relies on the untouched entries
  // reading back as zero.
  ComputeHelper::CreateAndSetBuffer<Vec4>(device(), positions, kBuffer, program, GhostKernel::kPositions);
  std::vector<Vec4> expectedDrawn(kBuffer);

  // Both sides carry their particles from one frame to the next, so a difference in an early frame
  // feeds into the later ones. The radius multiplier runs from 0 to 1, and the follow factor
  // changes from 5 / 60 to 10 / 60 half way through.
  for (int frame = 0; frame < 6; ++frame) {
    GhostKernelValues values;
    values.deltaTime = 1.0f / 60.0f;
    values.target = {1.0f + 0.3f * static_cast<float>(frame), 0.5f, -1.0f, 0.0f};
    values.size = 0.05f * static_cast<float>(frame + 1);
    values.speedMultiplier = 5.0f;
    values.orbitRadiusMultiplier = 0.2f * static_cast<float>(frame);
    values.time = 3.0f + static_cast<float>(frame) / 60.0f;
    values.moveToTargetSpeed = frame < 3 ? 5.0f : 10.0f;
    device().SetFloat(program, GhostKernel::kDeltaTime, values.deltaTime);
    device().SetVector(program, GhostKernel::kAttractorPos, values.target);
    device().SetVector(program, GhostKernel::kTarget, values.target);
    device().SetInt(program, GhostKernel::kNumParticles, kCounted);
    device().SetFloat(program, GhostKernel::kSize, values.size);
    device().SetFloat(program, GhostKernel::kSpeedMultiplier, values.speedMultiplier);
    device().SetFloat(program, GhostKernel::kOrbitRadiusMultiplier, values.orbitRadiusMultiplier);
    device().SetFloat(program, GhostKernel::kTime, values.time);
    device().SetFloat(program, GhostKernel::kMoveToTargetSpeed, values.moveToTargetSpeed);
    // Dispatch takes the number of work items, not of groups. The values have to be set before it,
    // and the reference then takes the same step with the same values.
    ASSERT_TRUE(ComputeHelper::Dispatch(device(), program, kCounted));
    for (int i = 0; i < kCounted; ++i) expectedDrawn[i] = OrbitParticle(expected[i], i, values);
    device().EndFrame();
  }

  const ReadbackId particleCopy = device().RequestReadback(particles);
  const ReadbackId positionCopy = device().RequestReadback(positions);
  // The copies may take some frames to arrive. The limit of 100 turns a readback that never
  // finishes into a failed assertion instead of a hang.
  for (int frame = 0; frame < 100 && !(device().ReadbackDone(particleCopy) && device().ReadbackDone(positionCopy));
       ++frame) {
    device().WaitIdle();
    device().EndFrame();
  }
  ASSERT_TRUE(device().ReadbackDone(particleCopy) && device().ReadbackDone(positionCopy));
  std::vector<GhostParticle> got(kBuffer);
  std::vector<Vec4> drawn(kBuffer);
  // The sizes are checked before memcpy, which would otherwise read past the end of a short copy.
  ASSERT_EQ(device().ReadbackData(particleCopy).size(), sizeof(GhostParticle) * kBuffer);
  ASSERT_EQ(device().ReadbackData(positionCopy).size(), sizeof(Vec4) * kBuffer);
  std::memcpy(got.data(), device().ReadbackData(particleCopy).data(), sizeof(GhostParticle) * kBuffer);
  std::memcpy(drawn.data(), device().ReadbackData(positionCopy).data(), sizeof(Vec4) * kBuffer);
  // Runs over all 70 entries: the reference never advanced the last three, so for them this
  // compares with the uploaded values.
  for (int i = 0; i < kBuffer; ++i) {
    EXPECT_THAT(got[i].position, Vec3Near(expected[i].position, 1e-4f)) << i;
    // Looser than for position, since dividing by 1 / 60 multiplies an error by 60: 1e-4 becomes
    // 6e-3.
    EXPECT_THAT(got[i].velocity, Vec3Near(expected[i].velocity, 1e-2f)) << i;
    EXPECT_EQ(got[i].ellipse, expected[i].ellipse) << i;
    EXPECT_EQ(got[i].speed, expected[i].speed) << i;
    EXPECT_EQ(got[i].iHat, expected[i].iHat) << i;
    EXPECT_EQ(got[i].jHat, expected[i].jHat) << i;
    EXPECT_THAT((Vec3{drawn[i].x, drawn[i].y, drawn[i].z}),
                Vec3Near({expectedDrawn[i].x, expectedDrawn[i].y, expectedDrawn[i].z}, 1e-4f))
        << i;
    EXPECT_NEAR(drawn[i].w, expectedDrawn[i].w, 1e-6f) << i;
  }
  for (int i = kCounted; i < kBuffer; ++i) EXPECT_EQ(drawn[i], Vec4{}) << "past the count: " << i;
  device().ReleaseReadback(particleCopy);
  device().ReleaseReadback(positionCopy);
  ComputeHelper::Release(device(), {particles, positions});
  device().ReleaseProgram(program);
}

INSTANTIATE_TEST_SUITE_P(Backends, GhostKernelOnBackend, testing::kBackends, testing::BackendName);

}  // namespace
}  // namespace fc
