// UI quads on the GL device: pixel rectangles from the top left on the
// screen and on render targets alike, textures mapped by their uv corners,
// straight alpha over the scene with no depth test, one draw per run of
// quads sharing a texture.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

class GlUiDrawTest : public GlDeviceTest {
 protected:
  TextureId SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return device().CreateTexture(1, 1, {r, g, b, 255}, false);
  }
};

TEST_F(GlUiDrawTest, AQuadCoversExactlyItsPixelRectangleFromTheTopLeft) {
  // A frame wider than high, on the screen and on an off-screen target.
  const FrameView view = View(64, 48);
  const RenderTargetId offScreen = device().CreateRenderTarget(64, 48);
  ASSERT_NE(offScreen, 0u);
  for (RenderTargetId target : {RenderTargetId{0}, offScreen}) {
    SCOPED_TRACE(target == 0 ? "screen" : "render target");
    UiBatch batch;
    batch.quads.push_back(Quad({10, 5}, {30, 20}, Rgba{1, 0.5f, 0, 1}));
    const PixelImage picture = DrawFrame(
        view, [&](RenderDevice& d) { d.DrawUi(batch); }, target);
    const Rgba orange{1, 0.5f, 0, 1};
    for (const auto& [x, y] : {std::pair{10, 5}, {29, 5}, {10, 19}, {29, 19}, {20, 12}}) {
      EXPECT_TRUE(ColorNear(picture.At(x, y), orange)) << "inside at " << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{9, 5}, {30, 5}, {10, 4}, {10, 20}, {29, 20}, {30, 19}}) {
      EXPECT_TRUE(ColorNear(picture.At(x, y), Rgba::Black())) << "outside at " << x << ", " << y;
    }
  }
}

TEST_F(GlUiDrawTest, TexturesMapFromTheirTopLeftByTheQuadsUvCorners) {
  // 2 x 2 texels, rows from the top: red, green / blue, white.
  const TextureId corners =
      device().CreateTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}, false);
  ASSERT_NE(corners, 0u);
  UiBatch batch;
  batch.quads.push_back(Quad({0, 0}, {32, 32}, Rgba::White(), corners));
  UiQuad topRightOnly = Quad({32, 32}, {64, 64}, Rgba::White(), corners);
  topRightOnly.uvMin = {0.5f, 0.0f};
  topRightOnly.uvMax = {1.0f, 0.5f};
  batch.quads.push_back(topRightOnly);
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawUi(batch); });

  EXPECT_TRUE(ColorNear(picture.At(4, 4), Rgba{1, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(28, 4), Rgba{0, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(4, 28), Rgba{0, 0, 1, 1}));
  EXPECT_TRUE(ColorNear(picture.At(28, 28), Rgba{1, 1, 1, 1}));
  EXPECT_TRUE(ColorNear(picture.At(36, 36), Rgba{0, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(60, 60), Rgba{0, 1, 0, 1}));
}

TEST_F(GlUiDrawTest, QuadsBlendByAlphaOverTheSceneWhateverItsDepth) {
  // A box right in front of the camera (its face 0.15 away): nearer than
  // the middle of the depth range, where a depth-tested quad would lie.
  MeshBatch wall{.mesh = box, .lit = false, .instances = {}};
  wall.instances.push_back(Placed({0, 0, 0.65f}, Rgba{0, 0, 1, 1}));
  const TextureId red = SolidTexture(255, 0, 0);
  UiBatch batch;
  batch.quads.push_back(Quad({0, 0}, {32, 64}, Rgba{1, 1, 1, 0.5f}, red));  // the texture times the colour
  batch.quads.push_back(Quad({32, 0}, {64, 64}, Rgba{0, 1, 0, 1}));
  batch.quads.push_back(Quad({40, 0}, {64, 64}, Rgba{1, 1, 0, 0.25f}));  // later quads over earlier ones
  const PixelImage picture = DrawFrame([&](RenderDevice& d) {
    d.DrawMeshes(wall);
    d.DrawUi(batch);
  });
  EXPECT_TRUE(ColorNear(picture.At(16, 32), Rgba{0.5f, 0, 0.5f, 1}));
  EXPECT_TRUE(ColorNear(picture.At(34, 32), Rgba{0, 1, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(50, 32), Rgba{0.25f, 1, 0, 1}));
}

struct RunCase {
  const char* name;
  std::vector<int> textures;  // 0: none, 1: red, 2: green, per quad
  int drawCalls;
};

TEST_F(GlUiDrawTest, OneDrawPerRunOfQuadsSharingATexture) {
  const TextureId red = SolidTexture(255, 0, 0);
  const TextureId green = SolidTexture(0, 255, 0);
  const TextureId byIndex[] = {0, red, green};
  const Rgba drawn[] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
  const RunCase cases[] = {
      {"one plain run", {0, 0, 0}, 1},
      {"a texture between plain quads", {0, 1, 0}, 3},
      {"runs of two textures", {1, 1, 2, 2, 1}, 3},
      {"every quad its own", {1, 2, 1, 2}, 4},
      {"a single quad", {2}, 1},
      {"no quads", {}, 0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiBatch batch;
    for (size_t i = 0; i < c.textures.size(); ++i) {
      const float left = static_cast<float>(i) * 10.0f;
      batch.quads.push_back(Quad({left, 0}, {left + 10, 10}, Rgba::White(), byIndex[c.textures[i]]));
    }
    const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawUi(batch); });
    EXPECT_EQ(UiDrawCalls(batch), c.drawCalls);
    EXPECT_EQ(device().stats().drawCalls, c.drawCalls);
    EXPECT_EQ(device().stats().uiQuads, static_cast<int>(c.textures.size()));
    for (size_t i = 0; i < c.textures.size(); ++i) {
      EXPECT_TRUE(ColorNear(picture.At(static_cast<int>(i) * 10 + 5, 5), drawn[c.textures[i]])) << "quad " << i;
    }
  }
}

}  // namespace
}  // namespace fc::testing
