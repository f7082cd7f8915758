// Ghosts and dust on the GL device's GL ES 3.0 path (as in WebGL 2): the
// kernels run as their C++ twins on the device's own CPU compute device,
// and the clouds and the grains are drawn with plain instanced draws, so
// both appear in the picture; a scene made three times in turn leaves no
// buffer or program of its own behind on the device.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dust_fixture.h"
#include "ghost_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/gl_test_bed.h"
#include "platform/render/model.h"
#include "platform/render/scene_renderer.h"
#include "vacuum/player_controller.h"

namespace fc {
namespace {

constexpr int kSize = 96;
constexpr Rgba kGhostColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kDustColour{1.0f, 0.0f, 1.0f, 1.0f};

class Es30VacuumDrawing : public testing::GlDeviceTest {
 protected:
  GlDeviceOptions DeviceOptions() const override { return {.es30Only = true}; }
};

// The nozzle scene seen from above with a dust field at the origin and two
// still ghosts beside it; the character the ghosts would chase stands far
// off.
struct VacuumWorld {
  explicit VacuumWorld(ComputeContext& compute, std::uint32_t seed) {
    nozzle.scene->Provide(compute);
    nozzle.scene->AddSystem<testing::ComputeFrameEnd>(compute.device);
    Scene::BuildScope build(*nozzle.scene);
    GameObject& camera = nozzle.scene->CreateObject("Camera");
    camera.transform().setPosition({0.0f, 14.0f, 0.0f});
    camera.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    camera.AddComponent<Camera>().backgroundColor = Rgba::Black();
    nozzle.scene->CreateObject("Player").transform().setPosition({0.0f, 0.0f, 300.0f});
    nozzle.scene->FindObject("Player")->AddComponent<PlayerController>();
    dust = &nozzle.scene->CreateObject("Dust").AddComponent<DustManager>(testing::SmallField(2000));
    dust->instancedMaterial.color = kDustColour;
    dust->instancedMaterial.lit = false;
    GhostSettings ghost = testing::TestGhostSettings();
    ghost.moveSpeed = 0.0f;
    ghost.numParticles = 300;
    ghost.size = 0.3f;
    for (const float x : {-4.0f, 4.0f}) {
      GameObject& object = nozzle.scene->Instantiate(testing::GhostTemplate(ghost, kGhostColour));
      object.transform().setPosition({x, 2.0f, -3.0f + static_cast<float>(seed % 2)});
      ghosts.push_back(object.GetComponent<Ghost>());
    }
  }

  testing::NozzleScene nozzle;
  DustManager* dust = nullptr;
  std::vector<Ghost*> ghosts;
};

struct Counted {
  int ghost = 0;
  int dust = 0;
};

Counted CountColours(const PixelImage& picture) {
  Counted counted;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgba c = picture.At(x, y);
      if (c.g > 0.3f && c.r < 0.2f && c.b < 0.2f) ++counted.ghost;
      if (c.r > 0.3f && c.b > 0.3f && c.g < 0.2f) ++counted.dust;
    }
  }
  return counted;
}

TEST_F(Es30VacuumDrawing, GhostsAndDustAreDrawnAndThreeScenesInTurnLeaveNothingBehind) {
  ASSERT_FALSE(device().computesOnGpu());
  ComputeProgramLibrary library{testing::ShippedComputeProgramFolder()};
  ComputeContext compute(device().compute(), library);
  ModelLibrary models;
  SceneRenderer renderer(device(), models, "/nonexistent/font.ttf");
  const ComputeBufferId before = device().compute().CreateBuffer(1, 4);
  device().compute().ReleaseBuffer(before);
  for (std::uint32_t round = 0; round < 3; ++round) {
    std::vector<ComputeBufferId> buffers;
    std::vector<ComputeProgramId> programs;
    {
      VacuumWorld world(compute, round);
      for (int frame = 0; frame < 80; ++frame) {
        world.nozzle.scene->Step(testing::kGhostFrame);
        renderer.Render(*world.nozzle.scene, kSize, kSize);
      }
      const Counted counted = CountColours(device().ReadPixels(0));
      EXPECT_GT(counted.ghost, 40) << "round " << round << ": the ghosts' clouds";
      EXPECT_GT(counted.dust, 40) << "round " << round << ": the grains";
      // One plain instanced draw per ghost and one for the dust.
      EXPECT_GE(device().stats().drawCalls, 3) << "round " << round;
      for (const Ghost* ghost : world.ghosts) {
        ASSERT_TRUE(ghost->hasCloud()) << "round " << round;
        buffers.insert(buffers.end(), {ghost->particleBuffer, ghost->positionBuffer, ghost->argsBuffer});
        programs.push_back(ghost->ghostCompute);
      }
      buffers.insert(buffers.end(), {world.dust->particleBuffer, world.dust->positionBuffer,
                                     world.dust->numParticlesConsumedBuffer, world.dust->argsBuffer});
      programs.push_back(world.dust->dustCompute);
      for (const ComputeBufferId buffer : buffers) ASSERT_TRUE(device().compute().IsBufferValid(buffer));
    }
    for (const ComputeBufferId buffer : buffers) {
      EXPECT_FALSE(device().compute().IsBufferValid(buffer)) << "round " << round << ", buffer " << buffer;
    }
    for (const ComputeProgramId program : programs) {
      EXPECT_FALSE(device().compute().IsProgramValid(program)) << "round " << round << ", program " << program;
    }
    // Nothing else was made and kept: every id handed out since is free.
    const ComputeBufferId after = device().compute().CreateBuffer(1, 4);
    for (ComputeBufferId id = before; id < after; ++id) {
      EXPECT_FALSE(device().compute().IsBufferValid(id)) << "round " << round << ", buffer " << id;
    }
    device().compute().ReleaseBuffer(after);
  }
}

}  // namespace
}  // namespace fc
