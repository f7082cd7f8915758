// The pixels a frame's particles cover, as the overdraw figure counts
// them: a particle's outline placed as the GPU places it, clipped to the
// screen and to the view's depth range, counted once per particle drawn.

#include "platform/render/particle_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/null_render_device.h"

namespace fc {
namespace {

// A 100 x 100 screen seen through a 90-degree camera at the origin looking
// down +z: at distance d, normalised device x and y are eye x / d and
// eye y / d, so a particle of size d straight ahead spans half the
// screen's width and half its height.
constexpr int kSide = 100;
constexpr double kScreen = static_cast<double>(kSide) * kSide;
constexpr float kDepth = 10.0f;

FrameView Camera() {
  FrameView view;
  view.width = kSide;
  view.height = kSide;
  view.view = Mat4::View({0, 0, 0}, Quat::Identity());
  view.projection = Mat4::Perspective(90.0f, 1.0f, 0.5f, 100.0f);
  return view;
}

ParticleInstance At(Vec3 position, float size, float rotation = 0.0f) {
  return {position, size, Rgba::White(), rotation};
}

TEST(ParticleCoverageTest, AQuadCoversItsProjectedAndScreenClippedArea) {
  struct Case {
    const char* what;
    ParticleInstance particle;
    double pixels;
  } cases[] = {
      {"a quarter of the screen, in the middle", At({0, 0, kDepth}, kDepth), kScreen / 4},
      {"the screen's left half: a quad half off screen", At({-kDepth, 0, kDepth}, 2 * kDepth), kScreen / 2},
      {"twice as far, a quarter of the area", At({0, 0, 2 * kDepth}, kDepth), kScreen / 16},
      {"turned within the screen, the same area", At({0, 0, kDepth}, kDepth, 45.0f), kScreen / 4},
      // A diamond reaching sqrt(2) from the middle: the screen less four
      // corner triangles with legs 2 - sqrt(2) (in device units, 2 across).
      {"turned and clipped at all four sides", At({0, 0, kDepth}, 2 * kDepth, 45.0f),
       kScreen * (4.0 - 2.0 * (2.0 - std::sqrt(2.0)) * (2.0 - std::sqrt(2.0))) / 4.0},
      {"larger than the screen: the screen", At({0, 0, kDepth}, 10 * kDepth), kScreen},
      {"wholly off to the right", At({3 * kDepth, 0, kDepth}, kDepth), 0.0},
      {"behind the camera", At({0, 0, -kDepth}, kDepth), 0.0},
      {"beyond the far plane", At({0, 0, 200.0f}, 50.0f), 0.0},
      {"of no size", At({0, 0, kDepth}, 0.0f), 0.0},
  };
  const FrameView view = Camera();
  for (const Case& c : cases) {
    EXPECT_NEAR(ParticleScreenPixels(view, c.particle, SpriteOutline::FullQuad()), c.pixels, 0.01 * kScreen / 100)
        << c.what;
  }
}

TEST(ParticleCoverageTest, OverlappingQuadsCountEveryBlendedLayer) {
  const FrameView view = Camera();
  ParticleBatch batch;
  batch.particles = {At({0, 0, kDepth}, kDepth), At({0.25f * kDepth, 0, kDepth}, kDepth)};
  // Two quarters of the screen that share an eighth still blend twice there.
  EXPECT_NEAR(BatchScreenPixels(view, batch, SpriteOutline::FullQuad()), kScreen / 2, 0.01);
}

TEST(ParticleCoverageTest, TheOutlineNotTheSquareIsCounted) {
  // A triangle over the right half of the square: half its area.
  SpriteOutline half;
  half.corners[0] = {0.0f, -0.5f};
  half.corners[1] = {0.5f, -0.5f};
  half.corners[2] = {0.5f, 0.5f};
  half.corners[3] = {0.0f, 0.5f};
  half.count = 4;
  const FrameView view = Camera();
  EXPECT_NEAR(ParticleScreenPixels(view, At({0, 0, kDepth}, kDepth), half), kScreen / 8, 0.01);
  // Turned half a turn, the half lies on the left: still on screen, same area.
  EXPECT_NEAR(ParticleScreenPixels(view, At({0, 0, kDepth}, kDepth, 180.0f), half), kScreen / 8, 0.01);
  // A quad reaching from two widths left of the screen's middle to the
  // middle: its right half is the screen's left half, its left half lies
  // off screen, and so does the outline when turned half a turn.
  EXPECT_NEAR(ParticleScreenPixels(view, At({-kDepth, 0, kDepth}, 2 * kDepth), half), kScreen / 2, 0.01);
  EXPECT_NEAR(ParticleScreenPixels(view, At({-kDepth, 0, kDepth}, 2 * kDepth, 180.0f), half), 0.0, 0.01);
  EXPECT_EQ(ParticleScreenPixels(view, At({0, 0, kDepth}, kDepth), SpriteOutline{}), 0.0) << "an empty outline";
}

TEST(ParticleCoverageTest, TheNullDeviceCountsEachBatchWithItsSpritesOutline) {
  NullRenderDevice device;
  // 8 x 8, the left half transparent: the outline keeps columns 3..7 (the
  // visible 4..7 and one texel of margin), five eighths of the square.
  std::vector<std::uint8_t> rightHalf(8 * 8 * 4, 255);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) rightHalf[static_cast<size_t>(y * 8 + x) * 4 + 3] = 0;
  }
  const TextureId sprite = device.CreateTexture(8, 8, rightHalf, true);
  const TextureId tiled = device.CreateTiledTexture(8, 8, rightHalf);
  device.BeginFrame(Camera(), 0);
  ParticleBatch batch{.blend = BlendMode::Alpha, .texture = sprite, .particles = {At({0, 0, kDepth}, kDepth)}};
  device.DrawParticles(batch);
  EXPECT_NEAR(device.stats().particlePixels, 0.0, 0.01) << "figures are complete after EndFrame";
  batch.texture = tiled;  // mipmapped: drawn as the whole square
  device.DrawParticles(batch);
  device.EndFrame();
  EXPECT_NEAR(device.stats().particlePixels, kScreen / 4 * (5.0 / 8.0) + kScreen / 4, 0.5);
}

// Window play switches the count off: the batch is still drawn and counted
// as a draw, its pixels are not.
TEST(ParticleCoverageTest, ADeviceToldNotToCountCoverageDrawsTheBatchButAddsNoPixels) {
  NullRenderDevice device;
  device.SetCountsParticleCoverage(false);
  device.BeginFrame(Camera(), 0);
  device.DrawParticles({.blend = BlendMode::Alpha, .texture = 0, .particles = {At({0, 0, kDepth}, kDepth)}});
  device.EndFrame();
  EXPECT_EQ(device.stats().drawCalls, 1);
  EXPECT_EQ(device.stats().particlePixels, 0.0);
}

// The view test that leaves particles out of a frame: a ball is outside
// only when nothing in it can reach the screen.
TEST(ParticleViewTest, ABallIsOutsideOnlyWhenItIsWhollyBeyondOneSide) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    bool outside;
  } cases[] = {
      {"straight ahead", {0, 0, kDepth}, 1.0f, false},
      // The screen's right edge is at x = 10 at this depth.
      {"its centre off to the right, its edge on screen", {10.5f, 0, kDepth}, 1.0f, false},
      {"wholly off to the right", {13.0f, 0, kDepth}, 1.0f, true},
      {"wholly off to the left", {-13.0f, 0, kDepth}, 1.0f, true},
      {"wholly above", {0, 13.0f, kDepth}, 1.0f, true},
      {"wholly below", {0, -13.0f, kDepth}, 1.0f, true},
      {"across the near plane", {0, 0, 0.2f}, 1.0f, false},
      {"behind the camera", {0, 0, -5.0f}, 1.0f, true},
      {"beyond the far plane", {0, 0, 105.0f}, 2.0f, true},
      {"across the far plane", {0, 0, 99.0f}, 2.0f, false},
      {"a point on screen", {0, 0, kDepth}, 0.0f, false},
      {"not a number: kept", {nan, 0, kDepth}, 1.0f, false},
  };
  const FrameView view = Camera();
  for (const Case& c : cases) EXPECT_EQ(OutsideView(view, c.centre, c.radius), c.outside) << c.what;
}

// Whatever a particle's turn, one the test leaves out covers no pixel:
// swept across the screen's edges and corners, behind the camera, across
// the near plane, inside and beyond the depth range.
TEST(ParticleViewTest, AParticleLeftOutWouldHaveCoveredNoPixel) {
  const FrameView view = Camera();
  int leftOut = 0;
  int kept = 0;
  for (float x = -20.0f; x <= 20.0f; x += 0.5f) {
    for (float y = -20.0f; y <= 20.0f; y += 1.25f) {
      for (const float z : {-1.0f, 0.4f, kDepth, 101.0f}) {
        for (const float rotation : {0.0f, 30.0f, 45.0f}) {
          const ParticleInstance particle = At({x, y, z}, 3.0f, rotation);
          if (OutsideView(view, particle.position, particle.size * 0.7072f)) {
            ++leftOut;
            EXPECT_EQ(ParticleScreenPixels(view, particle, SpriteOutline::FullQuad()), 0.0)
                << x << ", " << y << ", " << z << " turned " << rotation;
          } else {
            ++kept;
          }
        }
      }
    }
  }
  EXPECT_GT(leftOut, 0);
  EXPECT_GT(kept, 0);
}

}  // namespace
}  // namespace fc
