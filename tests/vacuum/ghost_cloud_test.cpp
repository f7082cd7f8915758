// A ghost's cloud on the compute device: the starting particles, the
// buffers and program copy each ghost makes once, one dispatch per ghost
// per frame, the cloud growing from nothing over the first second, a ghost
// with no compute at all, and three scenes in turn leaving nothing behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "ghost_fixture.h"
#include "gpu/gpu_particles.h"
#include "platform/render/mesh_builder.h"
#include "support/vec_matchers.h"
#include "vacuum/ghost_particles.h"
#include "vacuum/ghost_spawner.h"

namespace fc {
namespace {

using testing::GhostScene;
using testing::GhostTemplate;
using testing::kGhostFrame;
using testing::TestGhostSettings;
using testing::Vec3Near;

// Reads a buffer back as typed elements. T must be trivially copyable and laid out as the buffer's
// elements are: 1600 bytes read as a 16-byte T give 100 elements, and a tail shorter than one T is
// dropped by the division.
template <class T>
std::vector<T> Contents(const CpuComputeDevice& device, ComputeBufferId buffer) {
  const std::span<const std::byte> bytes = device.BufferContents(buffer);
  std::vector<T> out(bytes.size() / sizeof(T));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
  return out;
}

// Uses up four draws for one result, so a replay stays in step with the generator it mirrors. The
// minimum leans low: it falls below x with chance 1 - (1 - x)^4.
float SmallestOfFour(Random& random) {
  const float a = random.Value();
  const float b = random.Value();
  const float c = random.Value();
  const float d = random.Value();
  return std::min(std::min(a, b), std::min(c, d));
}

// The particle's values from the same draws, worked out here step by step.
TEST(GhostParticles, StartAtTheGhostAtRestWithTheirOrbitFromTheDrawsInOrder) {
  const Vec3 at{1.0f, 2.0f, 3.0f};
  for (std::uint32_t seed : {1u, 2u, 99u}) {
    // Both generators start from one seed; one feeds MakeGhostParticle, the other the hand-worked
    // values. They run on through all 50 particles, so one draw too many or too few would put
    // every later particle out of step.
    Random random(seed);
    Random replay(seed);
    for (int i = 0; i < 50; ++i) {
      const GhostParticle p = MakeGhostParticle(random, at);
      const float rx = 0.1f + 0.9f * SmallestOfFour(replay);
      const float ry = 0.1f + 0.9f * SmallestOfFour(replay);
      // iHat has to be drawn before the second vector; swapping the two lines would replay the
      // same numbers into the wrong axes.
      const Vec3 iHat = replay.InsideUnitSphere().Normalized();
      const Vec3 other = replay.InsideUnitSphere().Normalized();
      EXPECT_EQ(p.position, at);
      EXPECT_EQ(p.velocity, Vec3::Zero());
      EXPECT_NEAR(p.ellipse.x, rx, 1e-6f);
      EXPECT_NEAR(p.ellipse.y, ry, 1e-6f);
      // The radii sum to between 0.2 and 2, which this maps to 0 to 1. With rx 0.4 and ry 0.7 the
      // share is 0.9 / 1.8 = 0.5 and the speed 0.1 + 0.9 * 0.5 = 0.55.
      const float sizeShare = std::clamp((rx + ry - 0.2f) / 1.8f, 0.0f, 1.0f);
      EXPECT_NEAR(p.speed, 0.1f + 0.9f * (1.0f - sizeShare), 1e-5f);
      EXPECT_THAT(p.iHat, Vec3Near(iHat, 1e-6f));
      // The cross product is at right angles to iHat, so the two unit vectors span the plane of
      // the orbit.
      EXPECT_THAT(p.jHat, Vec3Near(Vec3::Cross(iHat, other).Normalized(), 1e-5f));
      EXPECT_NEAR(p.iHat.Length(), 1.0f, 1e-5f);
      EXPECT_NEAR(p.jHat.Length(), 1.0f, 1e-5f);
      EXPECT_NEAR(Vec3::Dot(p.iHat, p.jHat), 0.0f, 1e-5f);
    }
    // Comparing the final states also catches an extra draw after the last particle, which no
    // field comparison would show.
    EXPECT_EQ(random.GetState(), replay.GetState()) << "ten draws a particle, no more";
  }
}

TEST(GhostParticles, SmallOrbitsAreFastAndLargeOnesSlow) {
  Random random(5);
  const std::vector<GhostParticle> particles = MakeGhostParticles(random, 2000, Vec3::Zero());
  ASSERT_EQ(particles.size(), 2000u);
  int small = 0;
  for (const GhostParticle& p : particles) {
    EXPECT_GE(p.ellipse.x, 0.1f);
    EXPECT_LE(p.ellipse.x, 1.0f);
    EXPECT_GE(p.speed, 0.1f);
    EXPECT_LE(p.speed, 1.0f);
    // A radius is 0.1 + 0.9 * m for the smallest draw m, so m = 1/4 gives 0.325.
    if (p.ellipse.x < 0.325f) ++small;  // the smallest of four is below 1/4 with chance 1 - (3/4)^4
  }
  // The expected share is about 0.684. Over 2000 particles its standard deviation is about 0.01,
  // so the tolerance is nearly four of them, and the fixed seed makes the outcome repeatable.
  EXPECT_NEAR(static_cast<float>(small) / 2000.0f, 1.0f - std::pow(0.75f, 4.0f), 0.04f);
}

TEST(GhostCloud, MakesItsBuffersOnceWithTheStartingParticlesAndDrawArguments) {
  GhostScene s;
  const Vec3 at{4.0f, 1.0f, 4.0f};
  Ghost& ghost = s.PlaceGhost(at);
  // Taken before the first frame, because the ghost draws its particles when it starts in that
  // frame. Anything drawing from the scene's random numbers ahead of it would break the replay
  // below.
  const RandomState before = s.scene->random().GetState();
  s.Frames(1);
  ASSERT_TRUE(ghost.hasCloud());
  EXPECT_EQ(s.device.BufferCount(ghost.particleBuffer), ghost.numParticles);
  // Fifteen floats: four vectors of three, the two ellipse radii and the speed.
  EXPECT_EQ(s.device.BufferStride(ghost.particleBuffer), 60);
  EXPECT_EQ(s.device.BufferCount(ghost.positionBuffer), ghost.numParticles);
  EXPECT_EQ(s.device.BufferStride(ghost.positionBuffer), 16);
  EXPECT_EQ(s.device.BufferCount(ghost.argsBuffer), 1);
  // Five 32-bit arguments, the ones checked field by field below.
  EXPECT_EQ(s.device.BufferStride(ghost.argsBuffer), 20);
  EXPECT_EQ(s.device.BufferKind(ghost.argsBuffer), ComputeBufferKind::IndirectArguments);

  const std::vector<IndexedIndirectArguments> args = Contents<IndexedIndirectArguments>(s.device, ghost.argsBuffer);
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0].indexCount, BuildSphere().indices.size());
  EXPECT_EQ(args[0].instanceCount, static_cast<std::uint32_t>(ghost.numParticles));
  EXPECT_EQ(args[0].firstIndex, 0u);
  EXPECT_EQ(args[0].baseVertex, 0u);
  EXPECT_EQ(args[0].firstInstance, 0u);

  // The particles came from the scene's random numbers at Start; one frame
  // of the kernel moved them from there.
  Random replay(0);
  // Overwrites the state seeded with 0, so that seed has no effect.
  replay.SetState(before);
  const std::vector<GhostParticle> start = MakeGhostParticles(replay, ghost.numParticles, at);
  const std::vector<GhostParticle> now = Contents<GhostParticle>(s.device, ghost.particleBuffer);
  ASSERT_EQ(now.size(), start.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    // Exact equality holds because the kernel leaves the orbit's shape and axes as they were
    // drawn, unlike the position.
    EXPECT_EQ(now[i].ellipse, start[i].ellipse) << i;
    EXPECT_EQ(now[i].iHat, start[i].iHat) << i;
    EXPECT_EQ(now[i].jHat, start[i].jHat) << i;
  }

  // The ids are kept as well as the count, since dropping a buffer and making another would leave
  // the count level.
  const ComputeBufferId ids[] = {ghost.particleBuffer, ghost.positionBuffer, ghost.argsBuffer};
  const int live = s.device.liveBuffers();
  s.Frames(30);
  EXPECT_EQ(s.device.liveBuffers(), live) << "nothing made after the start";
  EXPECT_EQ(ghost.particleBuffer, ids[0]);
  EXPECT_EQ(ghost.positionBuffer, ids[1]);
  EXPECT_EQ(ghost.argsBuffer, ids[2]);
}

TEST(GhostCloud, EachGhostRunsItsOwnCopyOfTheSpawnersProgramOnceAFrame) {
  GhostScene s;
  GameObject& spawnerObject = s.scene->CreateObject("Spawner");
  GhostSpawner& spawner = spawnerObject.AddComponent<GhostSpawner>();
  spawner.ghostTemplate = GhostTemplate(TestGhostSettings());
  spawner.initialDelay = 1000.0f;  // spawns only when asked
  // Lets the spawner start and get its program before ghosts are asked of it.
  s.Frames(1);
  ASSERT_NE(spawner.ghostCompute, 0u);
  Ghost* a = spawner.SpawnGhost();
  Ghost* b = spawner.SpawnGhost();
  Ghost* c = spawner.SpawnGhost();
  ASSERT_TRUE(a && b && c);
  s.Frames(1);
  // A set merges equal ids, so a size of four means that no two of them share a program.
  const std::set<ComputeProgramId> programs{a->ghostCompute, b->ghostCompute, c->ghostCompute, spawner.ghostCompute};
  EXPECT_EQ(programs.size(), 4u) << "three copies, apart from the spawner's";
  for (const Ghost* g : {a, b, c}) EXPECT_TRUE(s.device.IsProgramValid(g->ghostCompute));
  EXPECT_EQ(s.device.stats().dispatches, 3);
  s.Frames(5);
  // Still three after five more frames: the figure is for one frame, not a running total.
  EXPECT_EQ(s.device.stats().dispatches, 3);
  // Each copy has its own values: every cloud orbits its own ghost.
  for (const Ghost* g : {a, b, c}) {
    const std::vector<Vec4> drawn = Contents<Vec4>(s.device, g->positionBuffer);
    const Vec3 at = g->transform().position();
    for (const Vec4& p : drawn) {
      EXPECT_LT(Vec3::Distance({p.x, p.y, p.z}, at), 2.0f);
    }
  }
}

// Created at t, the cloud draws at size min(1, clock - t) * size: nothing
// at t, full size from t + 1 s on; its orbits grow with it.
TEST(GhostCloud, GrowsFromNothingToFullSizeOverTheFirstSecond) {
  GhostScene s;
  // Moves the clock off zero, so that growth measured from the scene's start instead of the
  // ghost's creation would fail.
  s.Frames(3);
  const double createdAt = s.scene->time().time();
  Ghost& ghost = s.PlaceGhost({0.0f, 1.0f, 30.0f});
  EXPECT_EQ(ghost.drawnSize(), 0.0f);
  // Ninety frames are 1.5 s: growth up to about frame 60, then half a second at full size. At
  // frame 30 the size is about 0.5 * 0.2 = 0.1. Starting 30 away at speed 2, the ghost covers only
  // about 3 units and stays out of attack range.
  for (int frame = 1; frame <= 90; ++frame) {
    s.Frames(1);
    const float grown = std::min(1.0f, static_cast<float>(s.scene->time().time() - createdAt));
    ASSERT_NEAR(ghost.drawnSize(), grown * ghost.size, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(ghost.drawnOrbitRadius(), grown * ghost.orbitRadiusMultiplier, 1e-4f) << "frame " << frame;
    for (const Vec4& p : Contents<Vec4>(s.device, ghost.positionBuffer)) {
      ASSERT_EQ(p.w, ghost.drawnSize()) << "the drawn size is the kernel's size, frame " << frame;
    }
  }
  EXPECT_EQ(ghost.drawnSize(), ghost.size);
}

TEST(GhostCloud, WithoutComputeTheGhostPlaysTheSameWithNoCloud) {
  GhostScene withCloud(true, 3);
  GhostScene without(false, 3);
  Ghost& a = withCloud.PlaceGhost({2.0f, 1.0f, 5.0f});
  Ghost& b = without.PlaceGhost({2.0f, 1.0f, 5.0f});
  // The floor distance is about 5.4, so at speed 2 the ghost comes within 0.5 after roughly 2.5 s.
  // Four seconds therefore cover the drift, a lunge and a rest, and the positions must still match
  // exactly.
  withCloud.Seconds(4.0f);
  without.Seconds(4.0f);
  EXPECT_TRUE(a.hasCloud());
  EXPECT_FALSE(b.hasCloud());
  EXPECT_EQ(b.particleBuffer, 0u);
  EXPECT_EQ(without.device.liveBuffers(), 0);
  EXPECT_EQ(a.transform().position(), b.transform().position());
  EXPECT_EQ(withCloud.player->livesRemaining, without.player->livesRemaining);
  EXPECT_LT(without.player->livesRemaining, 3) << "it reached the character and attacked";
}

// Three scenes in turn on one device: each spawns ghosts, some are eaten,
// the rest go with the scene; after each, the device holds nothing of
// theirs.
TEST(GhostCloud, ThreeScenesInTurnLeaveNoBufferOrProgramBehind) {
  testing::CountingCpuDevice device;
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeContext compute(device, library);
  const int buffersAtStart = device.liveBuffers();
  for (int round = 0; round < 3; ++round) {
    // Declared outside the scene's block so the ids can be checked once the scene is gone.
    std::vector<ComputeProgramId> programs;
    {
      Scene scene(40 + static_cast<std::uint32_t>(round));
      Input& input = scene.AddSystem<Input>();
      scene.Provide(compute);
      GhostSpawner* spawner = nullptr;
      {
        Scene::BuildScope build(scene);
        scene.CreateObject("Player").AddComponent<PlayerController>();
        GameObject& nozzle = scene.CreateObject("Nozzle");
        GameObject& mouth = scene.CreateObject("Mouth", &nozzle.transform());
        // A cone open all round: every ghost within its reach is eaten.
        VacuumHeadSettings nozzleSettings = testing::TestNozzleSettings();
        nozzleSettings.ghostEatAngle = 360.0f;
        VacuumHead& head = nozzle.AddComponent<VacuumHead>(nozzleSettings);
        head.ghostModeHandle = &scene.CreateObject("Handle");
        head.mouth = &mouth;
        head.suckLineTemplate = MakeSuckLineTemplate(SuckLineSettings{}, SuckLineLook{});
        spawner = &scene.CreateObject("Spawner").AddComponent<GhostSpawner>();
        spawner->ghostTemplate = GhostTemplate(TestGhostSettings());
        spawner->spawnPerimeter = {6.0f, 6.0f};
        spawner->initialDelay = 0.1f;
        // Equal delays give a steady 0.3 s, leaving room for about thirteen spawns in the 4 s run,
        // above the ten required below.
        spawner->delayBetweenSpawnsStart = 0.3f;
        spawner->delayBetweenSpawnsEnd = 0.3f;
      }
      input.SetKey(VacuumHead::ModeKey, true);
      for (int frame = 0; frame < 60 * 4; ++frame) {
        scene.Step(kGhostFrame);
        device.EndFrame();
        // Gathered every frame because an eaten ghost is gone by the end. A living ghost's id is
        // added again each frame, which only repeats the later check.
        for (const Ghost* ghost : scene.FindAll<Ghost>()) {
          if (ghost->ghostCompute != 0) programs.push_back(ghost->ghostCompute);
        }
      }
      EXPECT_GE(spawner->counts().spawned, 10) << "round " << round;
      // Together these counts make sure both ways of going are exercised: ghosts removed during
      // play and ghosts destroyed with the scene.
      EXPECT_GE(spawner->counts().eaten, 1) << "round " << round;
      EXPECT_LT(spawner->counts().eaten, spawner->counts().spawned) << "some live on to the scene's end";
      // Has to be read inside the block, as the spawner dies with the scene.
      programs.push_back(spawner->ghostCompute);
    }
    EXPECT_EQ(device.liveBuffers(), buffersAtStart) << "round " << round;
    for (ComputeProgramId program : programs) EXPECT_FALSE(device.IsProgramValid(program)) << "round " << round;
  }
}

}  // namespace
}  // namespace fc
