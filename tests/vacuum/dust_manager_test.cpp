// The dust field in a scene: what it makes on the device at start, the
// pull it gives the update kernel in and out of dust mode, the read-back
// cycle of the consumed count (never done in the frame it is asked for,
// one at a time, none after the first with updateProgress off), the count
// holding still over a pause, a field with what it needs missing doing
// nothing, and three fields in turn leaving nothing behind on the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dust_fixture.h"
#include "platform/core/log.h"
#include "vacuum/dust_cpu_kernels.h"
#include "vacuum/dust_law.h"

namespace fc {
namespace {

using testing::DustScene;
using testing::SmallField;

TEST(DustField, StartMakesTheBuffersLaysTheGrainsAndAsksForTheCount) {
  DustManagerSettings settings = SmallField(1000);
  settings.spawnMapSettings.clearPatches = {{{0.0f, 0.0f}, 5.0f}};
  DustScene s(settings);
  s.Frames(1);
  DustManager& dust = *s.dust;
  ASSERT_TRUE(dust.running());
  const ComputeDevice& device = s.device;
  EXPECT_EQ(device.BufferCount(dust.particleBuffer), 1000);
  EXPECT_EQ(device.BufferStride(dust.particleBuffer), 28);
  EXPECT_EQ(device.BufferCount(dust.positionBuffer), 1000);
  EXPECT_EQ(device.BufferStride(dust.positionBuffer), 16);
  EXPECT_EQ(device.BufferCount(dust.numParticlesConsumedBuffer), 1);
  EXPECT_EQ(device.BufferStride(dust.numParticlesConsumedBuffer), 4);
  EXPECT_EQ(device.BufferKind(dust.argsBuffer), ComputeBufferKind::IndirectArguments);
  EXPECT_EQ(device.BufferStride(dust.argsBuffer), 20);
  EXPECT_EQ(s.deviceCount(), 0u);
  EXPECT_NE(dust.readbackRequest, 0u);
  EXPECT_EQ(dust.readbacksRequested(), 1);

  // No grain lies in the clear patch about the origin.
  int laid = 0;
  for (const DustParticle& g : s.grains()) {
    if (g.alpha == 0.0f) continue;
    ++laid;
    EXPECT_EQ(g.position.y, dust_law::kRestHeight);
    EXPECT_GT(Vec2(g.position.x, g.position.z).Length(), 5.0f - 0.7f) << "within a texel of the patch edge at most";
  }
  EXPECT_GT(laid, 990);
}

TEST(DustField, TheFieldsLayoutFollowsTheScenesSeed) {
  const auto firstGrain = [](std::uint32_t seed) {
    DustScene s(SmallField(50));
    s.nozzle.scene->random().Seed(seed);
    s.Frames(1);
    return s.grains()[0].position;
  };
  EXPECT_EQ(firstGrain(1), firstGrain(1));
  EXPECT_NE(firstGrain(1), firstGrain(2));
}

TEST(DustField, ThePullIsOnOnlyInDustModeWhateverAttractForceHolds) {
  DustScene s;
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.dust->appliedAttractForce(), 20.0f);
  EXPECT_EQ(s.device.stats().dispatches, 2) << "the init and the first update";

  s.nozzle.Hold(true);
  s.Frames(30);  // swung up into ghost-eating mode
  ASSERT_FALSE(s.nozzle.head->InDustMode());
  EXPECT_EQ(s.dust->appliedAttractForce(), 0.0f);
  EXPECT_EQ(s.device.stats().dispatches, 1) << "one update a frame";
  const std::uint32_t before = s.deviceCount();
  s.Frames(60);
  EXPECT_EQ(s.deviceCount(), before) << "nothing is sucked outside dust mode";

  s.nozzle.Hold(false);
  s.Frames(12);  // back below 0.1
  ASSERT_TRUE(s.nozzle.head->InDustMode());
  EXPECT_FLOAT_EQ(s.dust->appliedAttractForce(), 20.0f);
}

TEST(DustField, TheCountArrivesLaterOneReadBackAtATime) {
  DustScene s;
  s.Frames(1);
  DustManager& dust = *s.dust;
  const ReadbackId first = dust.readbackRequest;
  EXPECT_EQ(dust.readbacksCompleted(), 0) << "not done in the frame it was asked for";
  EXPECT_FALSE(s.device.ReadbackDone(first));
  for (int frame = 1; frame < kReadbackFrames; ++frame) {
    s.Frames(1);
    EXPECT_EQ(dust.readbackRequest, first) << "no new request while one is pending";
    EXPECT_EQ(dust.readbacksRequested(), 1);
  }
  s.Frames(1);
  EXPECT_EQ(dust.readbacksCompleted(), 1);
  EXPECT_EQ(dust.consumedCount(), 0u) << "the first copy was made at start, before any update";
  EXPECT_EQ(dust.readbacksRequested(), 2);
  EXPECT_NE(dust.readbackRequest, first);

  // Over many frames every arrival is followed by exactly one new request,
  // and each arrival brings the device's count as it stood when that
  // request was made (after its frame's update).
  std::map<ReadbackId, std::uint32_t> countAtRequest{{dust.readbackRequest, s.deviceCount()}};
  ReadbackId pending = dust.readbackRequest;
  int arrivals = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const int completedBefore = dust.readbacksCompleted();
    s.Frames(1);
    if (dust.readbacksCompleted() == completedBefore) {
      EXPECT_EQ(dust.readbackRequest, pending) << "no new request while one is pending";
      continue;
    }
    ++arrivals;
    EXPECT_EQ(dust.consumedCount(), countAtRequest.at(pending)) << "frame " << frame;
    ASSERT_NE(dust.readbackRequest, pending);
    pending = dust.readbackRequest;
    countAtRequest[pending] = s.deviceCount();
  }
  EXPECT_EQ(arrivals, 240 / kReadbackFrames);
  EXPECT_EQ(dust.readbacksRequested(), dust.readbacksCompleted() + 1);
  EXPECT_GT(dust.consumedCount(), 0u);
  EXPECT_LT(countAtRequest.begin()->second, s.deviceCount()) << "grains went in while the counts came back";
}

TEST(DustField, EverySuckedGrainIsCountedOnceOverManyFrames) {
  DustScene s;
  s.Frames(300);  // five seconds of sucking in place: the reach empties
  const std::vector<DustParticle> grains = s.grains();
  const auto counted = static_cast<std::uint32_t>(
      std::count_if(grains.begin(), grains.end(), [](const DustParticle& g) { return g.alpha < 1.0f; }));
  const auto neverLaid =
      static_cast<std::uint32_t>(std::count_if(grains.begin(), grains.end(), [](const DustParticle& g) {
        return g.alpha == 0.0f && g.position.y == dust_law::kRestHeight;
      }));
  ASSERT_GT(s.deviceCount(), 10u);
  EXPECT_EQ(s.deviceCount(), counted - neverLaid);
  // Once the reach is empty the count holds, and the CPU catches up.
  s.Frames(60);
  EXPECT_EQ(s.dust->consumedCount(), s.deviceCount());
}

TEST(DustField, WithUpdateProgressOffOnlyTheReadBackAtStartIsAskedFor) {
  DustManagerSettings settings = SmallField();
  settings.updateProgress = false;
  DustScene s(settings);
  s.Frames(120);
  EXPECT_EQ(s.dust->readbacksRequested(), 1);
  EXPECT_EQ(s.dust->readbacksCompleted(), 0);
  EXPECT_EQ(s.device.pendingReadbacks(), 1);
  EXPECT_GT(s.deviceCount(), 0u) << "the grains are still sucked and counted on the device";
}

TEST(DustField, TheCountHoldsOverAPause) {
  DustScene s;
  s.Frames(120);
  const std::uint32_t device = s.deviceCount();
  const std::uint32_t known = s.dust->consumedCount();
  ASSERT_GT(known, 0u);
  const std::vector<DustParticle> before = s.grains();
  const int readbacks = s.dust->readbacksCompleted();

  s.nozzle.scene->time().setTimeScale(0.0f);
  s.Frames(90);
  EXPECT_EQ(s.deviceCount(), device);
  EXPECT_GE(s.dust->consumedCount(), known);
  EXPECT_EQ(s.dust->consumedCount(), device) << "the read-backs go on and catch up";
  EXPECT_GT(s.dust->readbacksCompleted(), readbacks);
  const std::vector<DustParticle> after = s.grains();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i].position, before[i].position) << i;
  }
}

TEST(DustField, AFieldWithoutWhatItNeedsReportsWhyAndDoesNothing) {
  struct Case {
    const char* what;
    int grains;
    int resolution;
    bool compute;
    const char* says;
  };
  const Case cases[] = {
      {"no compute device", 100, 32, false, "no compute device"},
      {"no grains", 0, 32, true, "numParticles 0 is not within"},
      {"negative grains", -5, 32, true, "numParticles -5 is not within"},
      {"more grains than one dispatch covers", DustManager::kMaxParticles + 1, 32, true, "is not within"},
      {"a spawn map of no texels", 100, 0, true, "resolution 0 is not within"},
      {"a spawn map too large to make", 100, 1 << 20, true, "resolution 1048576 is not within"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    DustManagerSettings settings = SmallField(c.grains);
    settings.spawnMapSettings.resolution = c.resolution;
    DustScene s(settings, c.compute);
    s.Frames(5);
    EXPECT_FALSE(s.dust->running());
    EXPECT_EQ(s.dust->particleBuffer, 0u);
    EXPECT_EQ(s.device.stats().dispatches, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(c.says), 1u);
  }
}

// Every buffer, image and program the device holds, counted by id (ids come
// from one sequence and are never reused).
int LiveOnDevice(const ComputeDevice& device, std::uint32_t upTo) {
  int live = 0;
  for (std::uint32_t id = 1; id <= upTo; ++id) {
    live += device.IsBufferValid(id) || device.IsImageValid(id) || device.IsProgramValid(id) ? 1 : 0;
  }
  return live;
}

TEST(DustField, ThreeFieldsInTurnLeaveNothingOnTheDevice) {
  CpuComputeDevice device;
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeContext context(device, library);
  std::uint32_t highestId = 0;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    {
      testing::NozzleScene nozzle;
      nozzle.scene->Provide(context);
      nozzle.scene->AddSystem<testing::ComputeFrameEnd>(device);
      DustManager* dust = nullptr;
      {
        Scene::BuildScope build(*nozzle.scene);
        dust = &nozzle.scene->CreateObject("Dust").AddComponent<DustManager>(SmallField(500));
      }
      nozzle.Frames(10);
      ASSERT_TRUE(dust->running());
      highestId = std::max({highestId, dust->readbackRequest, dust->particleBuffer, dust->positionBuffer,
                            dust->numParticlesConsumedBuffer, dust->argsBuffer, dust->spawnMap.image});
      highestId += 16;
      // The program, four buffers and the spawn map.
      EXPECT_EQ(LiveOnDevice(device, highestId), 6);
      EXPECT_EQ(device.pendingReadbacks(), 1);
    }
    EXPECT_EQ(LiveOnDevice(device, highestId), 0);
    EXPECT_EQ(device.pendingReadbacks(), 0);
  }
}

TEST(DustField, ASharedProgramIsUsedAndLeftToItsOwner) {
  DustScene s;
  ComputeProgramId shared = 0;
  RegisterDustCpuKernels();  // as whoever loads the program for the scene must
  ASSERT_TRUE(ComputeHelper::LoadComputeShader(s.context, shared, kDustProgramName));
  s.dust->dustCompute = shared;
  s.Frames(3);
  EXPECT_EQ(s.dust->dustCompute, shared);
  s.nozzle.scene->Destroy(s.dust->gameObject());
  s.Frames(1);
  EXPECT_TRUE(s.device.IsProgramValid(shared));
}

}  // namespace
}  // namespace fc
