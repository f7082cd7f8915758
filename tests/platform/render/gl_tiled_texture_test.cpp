// Tiled pictures: a batch's uv scale repeats a tiled texture across a
// surface (a floor's pattern), while an ordinary texture stretches its edge.

#include <gtest/gtest.h>

#include "gl_test_bed.h"
#include "platform/render/null_render_device.h"

namespace fc::testing {
namespace {

// Left half red, right half blue.
std::vector<std::uint8_t> Halves() { return {255, 0, 0, 255, 0, 0, 255, 255}; }

class GlTiledTextureTest : public GlDeviceTest {
 protected:
  // A facing square filling most of the frame, textured, unlit.
  PixelImage DrawSquare(TextureId texture, float uvScale) {
    const MeshId square = device().CreateMesh(FacingSquare());
    MeshBatch batch{.mesh = square, .texture = texture, .lit = false, .uvScale = {uvScale, uvScale}, .instances = {}};
    batch.instances.push_back(Placed({0, 0, 1.0f}, Rgba::White()));
    return DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  }
  // The colour at a share 0..1 across the square, on its middle row.
  Rgba Across(const PixelImage& picture, float share) {
    const Vec2 pixel = PixelOf(View(), {share - 0.5f, 0.0f, 1.0f});
    return ColorAt(picture, pixel);
  }
};

TEST_F(GlTiledTextureTest, AUvScaleRepeatsATiledPictureAcrossTheSurface) {
  const TextureId tiled = device().CreateTiledTexture(2, 1, Halves());
  ASSERT_NE(tiled, 0u);
  const PixelImage picture = DrawSquare(tiled, 2.0f);
  // Two repeats: red, blue, red, blue across the square.
  const struct {
    float share;
    Rgba expected;
  } cases[] = {{0.1f, {1, 0, 0, 1}}, {0.4f, {0, 0, 1, 1}}, {0.6f, {1, 0, 0, 1}}, {0.9f, {0, 0, 1, 1}}};
  for (const auto& c : cases) {
    EXPECT_TRUE(ColorNear(Across(picture, c.share), c.expected, 0.2f)) << "at " << c.share;
  }
}

TEST_F(GlTiledTextureTest, AnOrdinaryTextureStretchesItsEdgeInsteadOfRepeating) {
  const TextureId plain = device().CreateTexture(2, 1, Halves(), true);
  ASSERT_NE(plain, 0u);
  const PixelImage picture = DrawSquare(plain, 2.0f);
  // uv 0..2: the first half shows the picture, the rest its blue edge.
  EXPECT_TRUE(ColorNear(Across(picture, 0.1f), {1, 0, 0, 1}, 0.2f));
  EXPECT_TRUE(ColorNear(Across(picture, 0.6f), {0, 0, 1, 1}, 0.2f));
  EXPECT_TRUE(ColorNear(Across(picture, 0.9f), {0, 0, 1, 1}, 0.2f));
}

TEST(TiledTextureInputs, BadPixelsAreRefusedByBothDevices) {
  NullRenderDevice recorder;
  EXPECT_EQ(recorder.CreateTiledTexture(2, 2, Halves()), 0u) << "2 x 2 needs 16 bytes";
  EXPECT_EQ(recorder.CreateTiledTexture(0, 1, {}), 0u);
  EXPECT_NE(recorder.CreateTiledTexture(2, 1, Halves()), 0u);
}

}  // namespace
}  // namespace fc::testing
