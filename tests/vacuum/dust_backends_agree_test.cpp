// The dust field gives the same grains, drawn positions and consumed count
// on the GL device as on the CPU device from the same scene and input: the
// init kernel's layout over a patchy spawn map, and the update kernel's
// pull, capture, fade and fall over frames of sweeping, on each device's
// own read-back cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dust_fixture.h"
#include "platform/render/compute_backends.h"

namespace fc {
namespace {

using testing::Backend;

std::vector<std::byte> ReadBuffer(ComputeDevice& device, ComputeBufferId buffer) {
  const ReadbackId readback = device.RequestReadback(buffer);
  for (int frame = 0; frame <= kReadbackFrames + 2 && !device.ReadbackDone(readback); ++frame) {
    device.WaitIdle();
    device.EndFrame();
  }
  EXPECT_TRUE(device.ReadbackDone(readback));
  const std::span<const std::byte> data = device.ReadbackData(readback);
  std::vector<std::byte> bytes(data.begin(), data.end());
  device.ReleaseReadback(readback);
  return bytes;
}

template <class T>
std::vector<T> ReadAs(ComputeDevice& device, ComputeBufferId buffer) {
  const std::vector<std::byte> bytes = ReadBuffer(device, buffer);
  std::vector<T> values(bytes.size() / sizeof(T));
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

struct FieldRun {
  std::vector<DustParticle> grains;
  std::vector<Vec4> positions;
  std::uint32_t deviceCount = 0;
  std::uint32_t readBackCount = 0;
};

// Sweeps the nozzle across the field for a second and a half, then swings
// it up for half a second so lifted grains fall back.
std::optional<FieldRun> RunOn(Backend backend, std::string* why) {
  testing::ComputeBackends backends;
  std::unique_ptr<ComputeDevice> made = backends.Make(backend, why);
  if (!made) return std::nullopt;
  ComputeDevice& device = *made;
  ComputeProgramLibrary library(testing::ShippedComputeProgramFolder());
  ComputeContext context(device, library);
  FieldRun run;
  {
    testing::NozzleScene nozzle;
    nozzle.scene->Provide(context);
    nozzle.scene->AddSystem<testing::ComputeFrameEnd>(device);
    DustManagerSettings settings = testing::SmallField(3000);
    settings.spawnMapSettings.density = 0.7f;
    settings.spawnMapSettings.clearPatches = {{{2.0f, 1.0f}, 1.5f}};
    DustManager* dust = nullptr;
    {
      Scene::BuildScope build(*nozzle.scene);
      dust = &nozzle.scene->CreateObject("Dust").AddComponent<DustManager>(settings);
    }
    for (int frame = 0; frame < 120; ++frame) {
      nozzle.character->transform().setPosition({-3.0f + static_cast<float>(frame) / 30.0f, 0.0f, 0.0f});
      nozzle.Hold(frame >= 90);
      nozzle.Frames(1);
    }
    EXPECT_TRUE(dust->running());
    run.grains = ReadAs<DustParticle>(device, dust->particleBuffer);
    run.positions = ReadAs<Vec4>(device, dust->positionBuffer);
    const std::vector<std::uint32_t> counter = ReadAs<std::uint32_t>(device, dust->numParticlesConsumedBuffer);
    run.deviceCount = counter.empty() ? 0 : counter[0];
    run.readBackCount = dust->consumedCount();
  }
  return run;
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * (1.0f + std::fabs(b)); }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

TEST(DustBackends, GiveTheSameGrainsAndCountFromTheSameInput) {
  std::string why;
  const std::optional<FieldRun> cpu = RunOn(Backend::Cpu, &why);
  ASSERT_TRUE(cpu) << why;
  const std::optional<FieldRun> gl = RunOn(Backend::Gl, &why);
  if (!gl) GTEST_SKIP() << why;

  ASSERT_EQ(cpu->grains.size(), 3000u);
  ASSERT_EQ(gl->grains.size(), cpu->grains.size());
  ASSERT_EQ(gl->positions.size(), cpu->positions.size());
  // The run did what it is meant to show: grains went in, some were lifted
  // and fell back, and some were never laid.
  ASSERT_GT(cpu->deviceCount, 20u);
  EXPECT_EQ(gl->deviceCount, cpu->deviceCount);
  EXPECT_GT(gl->readBackCount, 0u);
  EXPECT_LE(gl->readBackCount, gl->deviceCount);
  EXPECT_LE(cpu->readBackCount, cpu->deviceCount);

  std::size_t differing = 0;
  for (std::size_t i = 0; i < cpu->grains.size(); ++i) {
    const DustParticle& c = cpu->grains[i];
    const DustParticle& g = gl->grains[i];
    const Vec4& cp = cpu->positions[i];
    const Vec4& gp = gl->positions[i];
    const bool same = Near(c.position, g.position) && Near(c.velocity, g.velocity) && Near(c.alpha, g.alpha) &&
                      Near(Vec3(cp.x, cp.y, cp.z), Vec3(gp.x, gp.y, gp.z)) && Near(cp.w, gp.w);
    if (!same && differing++ < 5) {
      ADD_FAILURE() << "grain " << i << ": cpu (" << c.position.x << ", " << c.position.y << ", " << c.position.z
                    << ") alpha " << c.alpha << ", gl (" << g.position.x << ", " << g.position.y << ", " << g.position.z
                    << ") alpha " << g.alpha;
    }
  }
  EXPECT_EQ(differing, 0u);
}

// The read-back cycle on each device: the first copy is not done in the
// frame it was asked for, no new request is made while one is pending, an
// arrival comes at least kReadbackFrames frames after its request, and the
// counts that arrive only grow, up to the device's own.
class DustReadbackCycle : public testing::ComputeBackendTest {};

TEST_P(DustReadbackCycle, KeepsItsRulesOnEachDevice) {
  ComputeProgramLibrary library(testing::ShippedComputeProgramFolder());
  ComputeContext context(device(), library);
  testing::NozzleScene nozzle;
  nozzle.scene->Provide(context);
  nozzle.scene->AddSystem<testing::ComputeFrameEnd>(device());
  DustManager* dust = nullptr;
  {
    Scene::BuildScope build(*nozzle.scene);
    dust = &nozzle.scene->CreateObject("Dust").AddComponent<DustManager>(testing::SmallField(3000));
  }
  nozzle.Frames(1);
  ASSERT_TRUE(dust->running());
  EXPECT_EQ(dust->readbacksCompleted(), 0);
  ReadbackId pending = dust->readbackRequest;
  int requestedAtFrame = 0;
  std::uint32_t last = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    nozzle.character->transform().setPosition({-2.0f + static_cast<float>(frame) / 40.0f, 0.0f, 0.0f});
    const int completed = dust->readbacksCompleted();
    nozzle.Frames(1);
    if (dust->readbacksCompleted() == completed) {
      ASSERT_EQ(dust->readbackRequest, pending) << "frame " << frame;
      continue;
    }
    ASSERT_EQ(dust->readbacksCompleted(), completed + 1);
    EXPECT_GE(frame - requestedAtFrame, kReadbackFrames) << "frame " << frame;
    EXPECT_GE(dust->consumedCount(), last);
    last = dust->consumedCount();
    ASSERT_NE(dust->readbackRequest, pending);
    pending = dust->readbackRequest;
    requestedAtFrame = frame;
  }
  EXPECT_GT(dust->readbacksCompleted(), 10);
  EXPECT_GT(last, 0u);
  const std::vector<std::uint32_t> counter = ReadAs<std::uint32_t>(device(), dust->numParticlesConsumedBuffer);
  ASSERT_EQ(counter.size(), 1u);
  EXPECT_LE(last, counter[0]);
  EXPECT_EQ(device().pendingReadbacks(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, DustReadbackCycle, testing::kBackends, testing::BackendName);

}  // namespace
}  // namespace fc
