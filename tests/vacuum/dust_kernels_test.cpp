// The dust program's law, run straight on the CPU compute device: the
// init kernel lays grains only where the spawn map lets them lie, the
// update kernel pulls only grains within reach and only while the force is
// on, counts each grain that goes in once however many frames pass, fades
// it out at the mouth, and lets a lifted grain fall back to rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dust_fixture.h"
#include "vacuum/dust_cpu_kernels.h"
#include "vacuum/dust_law.h"

namespace fc {
namespace {

using testing::BufferElements;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSize = 0.05f;

// The program with its buffers and a spawn map, set up as the field does.
class DustRig {
 public:
  explicit DustRig(std::vector<DustParticle> grains, int bufferCount = -1) : count_(static_cast<int>(grains.size())) {
    RegisterDustCpuKernels();
    program = device.CreateProgram(*library.Find(kDustProgramName));
    const int slots = bufferCount < 0 ? count_ : bufferCount;
    grains.resize(static_cast<std::size_t>(slots));
    particles = device.CreateBuffer(slots, sizeof(DustParticle));
    device.SetBufferData<DustParticle>(particles, grains);
    positions = device.CreateBuffer(slots, sizeof(Vec4));
    counter = device.CreateBuffer(1, 4);
    for (int kernel : {0, 1}) {
      device.SetBuffer(program, kernel, "particles", particles);
      device.SetBuffer(program, kernel, "positions", positions);
    }
    device.SetBuffer(program, 1, "numParticlesConsumed", counter);
    device.SetInt(program, "numParticles", count_);
    device.SetFloat(program, "size", kSize);
  }

  // A map of n x n texels with value(x, y).
  template <class F>
  void Map(int n, F&& value) {
    ComputeImageDescriptor d;
    d.width = n;
    d.height = n;
    d.format = ImageFormat::R32F;
    d.filter = TextureFilter::Point;
    map = device.CreateImage(d);
    std::vector<float> texels;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) texels.push_back(value(x, y));
    }
    device.WriteImage(map, texels);
    device.SetImage(program, 0, "SpawnMap", map);
  }

  void Init() { ASSERT_TRUE(device.Dispatch(program, 0, Groups())); }
  void Suck(Vec3 mouth, float radius, float force) {
    device.SetVector(program, "attractPos", {mouth.x, mouth.y, mouth.z, 0.0f});
    device.SetFloat(program, "attractRadius", radius);
    device.SetFloat(program, "attractForce", force);
  }
  void Update(int frames, float dt = kFrame) {
    device.SetFloat(program, "deltaTime", dt);
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(device.Dispatch(program, 1, Groups()));
  }

  std::vector<DustParticle> grains() const { return BufferElements<DustParticle>(device, particles); }
  std::vector<Vec4> drawn() const { return BufferElements<Vec4>(device, positions); }
  std::uint32_t consumed() const { return BufferElements<std::uint32_t>(device, counter)[0]; }

  CpuComputeDevice device;
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeProgramId program = 0;
  ComputeBufferId particles = 0;
  ComputeBufferId positions = 0;
  ComputeBufferId counter = 0;
  ComputeImageId map = 0;

 private:
  int Groups() const { return (count_ + 63) / 64; }
  int count_;
};

// Grains spread over the start sphere, as the field makes them.
std::vector<DustParticle> StartGrains(int count, std::uint32_t seed = 5) {
  Random random(seed);
  std::vector<DustParticle> grains(static_cast<std::size_t>(count));
  for (DustParticle& g : grains) g.position = random.InsideUnitSphere() * 10.0f;
  return grains;
}

DustParticle Lying(Vec3 at) {
  DustParticle g;
  g.position = at;
  return g;
}

// The map texel a floor point falls in.
std::array<int, 2> TexelOf(Vec3 p, int n) {
  const float texel = 2.0f * dust_law::kFieldHalfSize / static_cast<float>(n);
  return {static_cast<int>(std::floor((p.x + dust_law::kFieldHalfSize) / texel)),
          static_cast<int>(std::floor((p.z + dust_law::kFieldHalfSize) / texel))};
}

TEST(DustInit, GrainsLieOnTheFloorOnlyWhereTheMapLetsThem) {
  constexpr int kGrains = 3000;
  constexpr int kMap = 16;
  DustRig rig(StartGrains(kGrains));
  // Dust only on the texels of a checkerboard of 2 x 2 blocks.
  const auto allowed = [](int x, int y) { return ((x / 2) + (y / 2)) % 2 == 0; };
  rig.Map(kMap, [&](int x, int y) { return allowed(x, y) ? 1.0f : 0.0f; });
  rig.Init();
  const std::vector<DustParticle> grains = rig.grains();
  const std::vector<Vec4> drawn = rig.drawn();
  int laid = 0;
  for (std::size_t i = 0; i < grains.size(); ++i) {
    const DustParticle& g = grains[i];
    ASSERT_TRUE(g.alpha == 0.0f || g.alpha == 1.0f) << i;
    EXPECT_EQ(g.velocity, Vec3::Zero());
    EXPECT_EQ(drawn[i].x, g.position.x);
    EXPECT_EQ(drawn[i].z, g.position.z);
    EXPECT_FLOAT_EQ(drawn[i].w, kSize * g.alpha);
    if (g.alpha == 0.0f) continue;
    ++laid;
    EXPECT_EQ(g.position.y, dust_law::kRestHeight) << "on the planks";
    ASSERT_LE(std::abs(g.position.x), dust_law::kFieldHalfSize);
    ASSERT_LE(std::abs(g.position.z), dust_law::kFieldHalfSize);
    const auto [tx, ty] = TexelOf(g.position, kMap);
    EXPECT_TRUE(allowed(tx, ty)) << "grain " << i << " at texel " << tx << ", " << ty;
  }
  // Half the texels take grains: 16 tries leave out about 1 in 65536.
  EXPECT_GE(laid, kGrains - 3);
}

TEST(DustInit, DensityAndEmptyMapsDecideHowManyGrainsStay) {
  struct Case {
    const char* what;
    float value;
    int fewest;
    int most;
  };
  constexpr int kGrains = 2000;
  // One try in four keeps its grain at 0.25, so 1 - 0.75^16 = 99% are laid.
  const Case cases[] = {{"everywhere", 1.0f, kGrains, kGrains},
                        {"thin", 0.25f, kGrains * 97 / 100, kGrains - 1},
                        {"nowhere", 0.0f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DustRig rig(StartGrains(kGrains));
    rig.Map(8, [&](int, int) { return c.value; });
    rig.Init();
    const std::vector<DustParticle> grains = rig.grains();
    const auto laid =
        std::count_if(grains.begin(), grains.end(), [](const DustParticle& g) { return g.alpha == 1.0f; });
    EXPECT_GE(laid, c.fewest);
    EXPECT_LE(laid, c.most);
  }
}

TEST(DustInit, TheSameStartGivesTheSameLayoutAndAnotherStartAnother) {
  const auto layout = [](std::uint32_t seed) {
    DustRig rig(StartGrains(500, seed));
    rig.Map(8, [](int, int) { return 1.0f; });
    rig.Init();
    std::vector<float> xs;
    for (const DustParticle& g : rig.grains()) xs.push_back(g.position.x);
    return xs;
  };
  EXPECT_EQ(layout(3), layout(3));
  EXPECT_NE(layout(3), layout(4));
}

TEST(DustUpdate, OnlyGrainsWithinReachAreDrawnTowardsTheMouthAndOnlyWhileTheForceIsOn) {
  const Vec3 mouth{0.0f, 0.3f, 0.0f};
  struct Case {
    const char* what;
    Vec3 at;
    float force;
    bool pulled;
  };
  const Case cases[] = {
      {"within reach, force on", {0.8f, 0.0f, 0.0f}, 10.0f, true},
      {"within reach, force off", {0.8f, 0.0f, 0.0f}, 0.0f, false},
      {"just beyond reach", {1.0f, 0.0f, 0.2f}, 10.0f, false},
      {"within reach near its edge", {0.95f, 0.0f, 0.0f}, 10.0f, true},
      {"beyond reach along one axis alone", {0.0f, 0.0f, 1.002f}, 10.0f, false},
      {"far away", {6.0f, 0.0f, -4.0f}, 10.0f, false},
      {"within reach, pushed away by a negative force", {0.0f, 0.0f, -0.8f}, -10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DustRig rig({Lying(c.at)});
    rig.Suck(mouth, 1.0f, c.force);
    rig.Update(1);
    const DustParticle g = rig.grains()[0];
    const float before = (mouth - c.at).Length();
    const float after = (mouth - g.position).Length();
    if (!c.pulled) {
      EXPECT_EQ(g.position, c.at);
      EXPECT_EQ(g.velocity, Vec3::Zero());
      continue;
    }
    EXPECT_NE(after, before);
    EXPECT_EQ(after<before, c.force> 0.0f);
    // The pull is along the line to the mouth.
    const Vec3 moved = g.position - c.at;
    const Vec3 line = (mouth - c.at).Normalized();
    EXPECT_NEAR(std::abs(Vec3::Dot(moved.Normalized(), line)), 1.0f, 1e-5f);
  }
}

TEST(DustUpdate, EachGrainThatGoesInIsCountedOnceAndFadesOutAtTheMouth) {
  const Vec3 mouth{0.0f, 0.3f, 0.0f};
  // Three within reach, two beyond it.
  DustRig rig({Lying({0.5f, 0, 0}), Lying({0, 0, -0.7f}), Lying({0.3f, 0, 0.3f}), Lying({3, 0, 0}), Lying({0, 0, 5})});
  rig.Suck(mouth, 1.0f, 10.0f);
  rig.Update(120);  // two seconds: in, faded and still sucking
  EXPECT_EQ(rig.consumed(), 3u);
  const std::vector<DustParticle> grains = rig.grains();
  const std::vector<Vec4> drawn = rig.drawn();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grains[i].alpha, 0.0f) << i;
    EXPECT_EQ(drawn[i].w, 0.0f) << "a grain gone in is drawn at no size";
  }
  for (int i = 3; i < 5; ++i) EXPECT_EQ(grains[i].alpha, 1.0f) << i;

  // Moving the mouth over the grains gone in does not count them again.
  rig.Suck({0.0f, 0.1f, 0.0f}, 1.0f, 10.0f);
  rig.Update(30);
  EXPECT_EQ(rig.consumed(), 3u);
}

TEST(DustUpdate, AGrainGoneInFadesOverAFifthOfASecond) {
  const Vec3 mouth{0.0f, 0.1f, 0.0f};
  DustRig rig({Lying({0.05f, 0.0f, 0.0f})});  // within the capture radius at once
  rig.Suck(mouth, 1.0f, 10.0f);
  rig.Update(1, 0.05f);
  DustParticle g = rig.grains()[0];
  EXPECT_EQ(rig.consumed(), 1u);
  EXPECT_FLOAT_EQ(g.alpha, dust_law::kSuckedAlpha);
  EXPECT_EQ(g.position, mouth);
  rig.Update(1, 0.1f);
  EXPECT_NEAR(rig.grains()[0].alpha, dust_law::kSuckedAlpha - 0.5f, 1e-6f);
  rig.Update(1, 0.1f);
  g = rig.grains()[0];
  EXPECT_EQ(g.alpha, 0.0f);
  EXPECT_EQ(rig.drawn()[0].w, 0.0f);
}

TEST(DustUpdate, AFrameOfNoTimeMovesNothingAndCountsNothing) {
  const Vec3 mouth{0.0f, 0.3f, 0.0f};
  DustRig rig({Lying({0.8f, 0, 0}), Lying({0, 0.5f, 3.0f})});
  rig.Suck(mouth, 1.0f, 10.0f);
  rig.Update(20, 0.0f);
  const std::vector<DustParticle> grains = rig.grains();
  EXPECT_EQ(grains[0].position, Vec3(0.8f, 0, 0));
  EXPECT_EQ(grains[1].position, Vec3(0, 0.5f, 3.0f));
  EXPECT_EQ(rig.consumed(), 0u);
}

TEST(DustUpdate, ALongFrameDoesNotCarryAGrainPastTheMouth) {
  // One frame of a third of a second at a strong pull would fly the grain
  // through the mouth; it goes in instead.
  const Vec3 mouth{0.0f, 0.3f, 0.0f};
  DustRig rig({Lying({0.0f, 0.0f, 1.4f})});
  rig.Suck(mouth, 1.5f, 200.0f);
  rig.Update(1, 1.0f / 3.0f);
  EXPECT_EQ(rig.consumed(), 1u);
  EXPECT_EQ(rig.grains()[0].position, mouth);
}

TEST(DustUpdate, AGrainLiftedAndLetGoFallsBackAndLiesStill) {
  const Vec3 mouth{0.0f, 0.6f, 0.0f};
  DustRig rig({Lying({0.0f, 0.0f, 1.1f})});
  rig.Suck(mouth, 1.3f, 8.0f);
  rig.Update(10);
  const DustParticle lifted = rig.grains()[0];
  ASSERT_GT(lifted.position.y, 0.0f);
  ASSERT_EQ(rig.consumed(), 0u);
  rig.Suck(mouth, 1.3f, 0.0f);  // the nozzle leaves dust mode
  rig.Update(120);
  const DustParticle rested = rig.grains()[0];
  EXPECT_EQ(rested.position.y, dust_law::kRestHeight);
  EXPECT_EQ(rested.velocity, Vec3::Zero());
  EXPECT_EQ(rested.alpha, 1.0f);
  rig.Update(30);
  EXPECT_EQ(rig.grains()[0].position, rested.position);
}

// Grains lying still outside the pull keep their bytes, but their drawn
// scale follows the size of each frame, beside a grain the pull moves.
TEST(DustUpdate, GrainsLyingStillKeepTheirPlaceAndAreDrawnAtEachFramesSize) {
  const Vec3 mouth{0.0f, 0.3f, 0.0f};
  const std::vector<DustParticle> start = {Lying({5.0f, dust_law::kRestHeight, 5.0f}), Lying({0.8f, 0.0f, 0.0f}),
                                           Lying({-3.0f, 0.0f, 2.0f})};
  DustRig rig(start);
  rig.Suck(mouth, 1.0f, 10.0f);
  rig.Update(1);
  rig.device.SetFloat(rig.program, "size", 2.0f * kSize);
  rig.Update(1);
  const std::vector<DustParticle> grains = rig.grains();
  const std::vector<Vec4> drawn = rig.drawn();
  for (const std::size_t still : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(still);
    EXPECT_EQ(grains[still].position, start[still].position);
    EXPECT_EQ(grains[still].velocity, Vec3::Zero());
    EXPECT_EQ(grains[still].alpha, 1.0f);
    EXPECT_EQ(drawn[still],
              (Vec4{start[still].position.x, start[still].position.y, start[still].position.z, 2.0f * kSize}));
  }
  EXPECT_NE(grains[1].position, start[1].position) << "the grain within reach is pulled";
  EXPECT_EQ(drawn[1].w, 2.0f * kSize);
}

TEST(DustUpdate, SlotsPastTheGrainCountAreLeftAlone) {
  // A buffer of 100 slots holds 70 grains; the group of 64 that covers
  // grains 64..69 runs items up to 127.
  std::vector<DustParticle> grains(70, Lying({0.2f, 0.0f, 0.0f}));
  DustRig rig(grains, 100);
  std::vector<DustParticle> extra(30, Lying({0.2f, 0.0f, 0.0f}));
  rig.device.SetBufferData<DustParticle>(rig.particles, extra, 70);
  rig.Suck({0.0f, 0.1f, 0.0f}, 1.0f, 10.0f);
  rig.Update(1);
  EXPECT_EQ(rig.consumed(), 70u);
  const std::vector<DustParticle> after = rig.grains();
  for (int i = 70; i < 100; ++i) EXPECT_EQ(after[i].alpha, 1.0f) << i;
}

}  // namespace
}  // namespace fc
