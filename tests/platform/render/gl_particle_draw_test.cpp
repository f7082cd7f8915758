// Particles on the GL device: camera-facing quads of their size and turn,
// the built-in soft round sprite, sprites drawn as their visible outline,
// additive and alpha blending, and depth tested without hiding what is
// drawn after them.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl_test_bed.h"
#include "platform/render/null_render_device.h"

namespace fc::testing {
namespace {

class GlParticleDrawTest : public GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped()) return;
    white = device().CreateTexture(1, 1, {255, 255, 255, 255}, false);
    ASSERT_NE(white, 0u);
  }

  static ParticleInstance Particle(Vec3 position, float size, Rgba color, float rotation = 0.0f) {
    return {position, size, color, rotation};
  }

  // Pixels across half a quad of `size` at distance `depth` from the camera.
  static float HalfWidthInPixels(float size, float depth) {
    return size * 0.5f / (depth * std::tan(30.0f * kDegToRad)) * (kFrameSize * 0.5f);
  }

  TextureId white = 0;
};

TEST_F(GlParticleDrawTest, AdditiveParticlesOverBlackAddUp) {
  ParticleBatch batch{.blend = BlendMode::Additive, .texture = white, .particles = {}};
  batch.particles.assign(3, Particle({0, 0, 4}, 1.0f, Rgba{0.3f, 0.2f, 0.1f, 1.0f}));
  batch.particles[2].color.a = 0.5f;  // adds half its colour
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawParticles(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0.75f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(device().stats().drawCalls, 1);
  EXPECT_EQ(device().stats().particles, 3);
}

TEST_F(GlParticleDrawTest, AlphaParticlesMixWithTheBackground) {
  ParticleBatch batch{.blend = BlendMode::Alpha, .texture = white, .particles = {}};
  batch.particles.push_back(Particle({0, 0, 4}, 1.0f, Rgba{1, 1, 0, 0.25f}));
  const PixelImage picture =
      DrawFrame(View(kFrameSize, kFrameSize, Rgba{0, 0, 1, 1}), [&](RenderDevice& d) { d.DrawParticles(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0.25f, 0.25f, 0.75f, 1.0f}));
}

TEST_F(GlParticleDrawTest, TheBuiltInSpriteIsRoundAndSoft) {
  ParticleBatch batch{.blend = BlendMode::Additive, .particles = {}};  // texture 0: the built-in sprite
  batch.particles.push_back(Particle({0, 0, 4}, 2.0f, Rgba::White()));
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawParticles(batch); });
  const float half = HalfWidthInPixels(2.0f, 4.0f);
  const auto at = [&](float dx, float dy) { return picture.At(32 + static_cast<int>(dx), 32 + static_cast<int>(dy)); };

  EXPECT_GT(at(0, 0).r, 0.95f) << "bright in the middle";
  const float halfway = at(half * 0.5f, 0).r;
  EXPECT_GT(halfway, 0.5f) << "still strong half way out";
  EXPECT_LT(halfway, 0.95f) << "but fading";
  EXPECT_LT(at(half - 1, half - 1).r, 0.02f) << "dark in the quad's corner";
  EXPECT_LT(at(-(half - 1), half - 1).r, 0.02f) << "dark in the quad's corner";
  EXPECT_LT(at(half - 1, 0).r, 0.3f) << "faded at the rim";
}

TEST_F(GlParticleDrawTest, AQuadIsAsWideAsItsSizeAndTurnsByItsRotation) {
  const float half = HalfWidthInPixels(2.0f, 4.0f);  // about 13.9 pixels
  ASSERT_GT(half, 13.0f);
  ASSERT_LT(half, 14.5f);
  const auto draw = [&](float rotation) {
    ParticleBatch batch{.blend = BlendMode::Alpha, .texture = white, .particles = {}};
    batch.particles.push_back(Particle({0, 0, 4}, 2.0f, Rgba{0, 1, 0, 1}, rotation));
    return DrawFrame([&](RenderDevice& d) { d.DrawParticles(batch); });
  };
  const Rgba green{0, 1, 0, 1};
  const Rgba black = Rgba::Black();

  const PixelImage square = draw(0.0f);
  EXPECT_TRUE(ColorNear(square.At(32 + 12, 32 + 12), green)) << "inside, near the corner";
  EXPECT_TRUE(ColorNear(square.At(32 - 13, 32 - 13), green)) << "inside, near the opposite corner";
  EXPECT_TRUE(ColorNear(square.At(32 + 16, 32), black)) << "outside the side";
  EXPECT_TRUE(ColorNear(square.At(32, 32 - 16), black)) << "outside the top";

  // Turned 45 degrees it is a diamond: its corners reach ~19.6 pixels along
  // the axes, and the old corners are outside.
  const PixelImage diamond = draw(45.0f);
  EXPECT_TRUE(ColorNear(diamond.At(32 + 17, 32), green)) << "a corner of the diamond";
  EXPECT_TRUE(ColorNear(diamond.At(32, 32 - 17), green)) << "a corner of the diamond";
  EXPECT_TRUE(ColorNear(diamond.At(32 + 12, 32 + 12), black)) << "the unturned square's corner";
}

TEST_F(GlParticleDrawTest, ASpriteIsDrawnAsItsVisibleOutlineAndCountedSo) {
  // 16 x 16, visible only in a 4 x 4 block near the top left (texels 2..5).
  constexpr int kSide = 16;
  std::vector<std::uint8_t> rgba(kSide * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool visible = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      if (!visible) rgba[static_cast<size_t>(y * kSide + x) * 4 + 3] = 0;
    }
  }
  const TextureId corner = device().CreateTexture(kSide, kSide, rgba, true);
  ASSERT_NE(corner, 0u);
  ParticleBatch batch{.blend = BlendMode::Additive, .texture = corner, .particles = {}};
  batch.particles.push_back(Particle({0, 0, 4}, 2.0f, Rgba::White()));
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawParticles(batch); });

  // The quad spans 32 -+ 13.9 pixels, 1.73 pixels a texel: the block lies
  // at about 21.5..28.5 across and down, where the sprite's top left shows.
  const float half = HalfWidthInPixels(2.0f, 4.0f);
  const double texel = 2.0 * static_cast<double>(half) / kSide;
  const auto onScreen = [&](double texels) {
    return static_cast<int>(32.0 - static_cast<double>(half) + texels * texel);
  };
  for (const auto& [x, y] : {std::pair{2.6, 2.6}, {5.4, 2.6}, {2.6, 5.4}, {5.4, 5.4}, {4.0, 4.0}}) {
    EXPECT_TRUE(ColorNear(picture.At(onScreen(x), onScreen(y)), Rgba::White()))
        << "the visible block at texel " << x << ", " << y;
  }
  EXPECT_TRUE(ColorNear(picture.At(onScreen(12), onScreen(12)), Rgba::Black())) << "the clear rest of the quad";

  int lit = 0;
  for (int y = 0; y < kFrameSize; ++y) {
    for (int x = 0; x < kFrameSize; ++x) lit += picture.At(x, y).r > 0.01f ? 1 : 0;
  }
  const double counted = device().stats().particlePixels;
  const double block = 16.0 * texel * texel;
  EXPECT_GE(counted, lit) << "every lit pixel was one blended fragment";
  EXPECT_GE(lit, block * 0.8);
  // The block and its margin, 6 x 6 texels of the 16 x 16 square.
  EXPECT_NEAR(counted, 36.0 * texel * texel, 0.05 * counted);

  // The null device counts the same frame the same way.
  NullRenderDevice null;
  const TextureId same = null.CreateTexture(kSide, kSide, rgba, true);
  null.BeginFrame(View(), 0);
  batch.texture = same;
  null.DrawParticles(batch);
  null.EndFrame();
  EXPECT_NEAR(null.stats().particlePixels, counted, 1e-6);
}

TEST_F(GlParticleDrawTest, QuadsFaceTheCameraWhereverItLooks) {
  // The camera turned to look down +x: a quad fixed in the world's x-y plane
  // would be seen edge on.
  FrameView view = View();
  const Quat lookingAlongX = Quat::Euler(0, 90, 0);
  view.view = Mat4::View(Vec3::Zero(), lookingAlongX);
  ParticleBatch batch{.blend = BlendMode::Alpha, .texture = white, .particles = {}};
  batch.particles.push_back(Particle({4, 0, 0}, 2.0f, Rgba{1, 0, 0, 1}));
  const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawParticles(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(32 + 12, 32 - 12), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(32 + 16, 32), Rgba::Black()));
}

TEST_F(GlParticleDrawTest, ParticlesAreDepthTestedButHideNothingDrawnAfterThem) {
  MeshBatch nearBox{.mesh = box, .lit = false, .instances = {}};
  nearBox.instances.push_back(Placed({0, 0, 3}, Rgba{0, 0, 1, 1}));
  MeshBatch farBox{.mesh = box, .lit = false, .instances = {}};
  farBox.instances.push_back(Placed({0, 0, 6}, Rgba{0, 0, 1, 1}));
  ParticleBatch particle{.blend = BlendMode::Alpha, .texture = white, .particles = {}};
  particle.particles.push_back(Particle({0, 0, 4}, 0.5f, Rgba{1, 0, 0, 1}));

  const PixelImage behindABox = DrawFrame([&](RenderDevice& d) {
    d.DrawMeshes(nearBox);
    d.DrawParticles(particle);
  });
  EXPECT_TRUE(ColorNear(behindABox.At(32, 32), Rgba{0, 0, 1, 1})) << "the box in front hides the particle";

  const PixelImage inFrontOfABox = DrawFrame([&](RenderDevice& d) {
    d.DrawParticles(particle);
    d.DrawMeshes(farBox);
  });
  EXPECT_TRUE(ColorNear(inFrontOfABox.At(32, 32), Rgba{0, 0, 1, 1}))
      << "the particle wrote no depth, so the box drawn later covers it";
}

}  // namespace
}  // namespace fc::testing
