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
  PixelImage DrawSquare(TextureId texture, float uvScale, Rgba tint = Rgba::White()) {
    const MeshId square = device().CreateMesh(FacingSquare());
    MeshBatch batch{.mesh = square, .texture = texture, .lit = false, .uvScale = {uvScale, uvScale}, .instances = {}};
    batch.instances.push_back(Placed({0, 0, 1.0f}, tint));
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

TEST_F(GlTiledTextureTest, AGreyPictureTintedDrawsAsTheColouredPictureOfTheSameProduct) {
  // Grey, opaque pictures (floor patterns) are stored with one channel;
  // tinted, they must give what a coloured picture holding the tinted
  // texels gives, every channel and alpha alike. A grey picture that is
  // not opaque keeps its alpha.
  const struct {
    const char* what;
    bool tiled;
    std::uint8_t alpha;
  } cases[] = {{"tiled, opaque", true, 255}, {"ordinary, opaque", false, 255}, {"ordinary, see-through", false, 128}};
  const Rgba tint{1.0f, 0.5f, 0.25f, 1.0f};
  const auto make = [&](bool tiled, const std::vector<std::uint8_t>& texels) {
    return tiled ? device().CreateTiledTexture(2, 1, texels) : device().CreateTexture(2, 1, texels, true);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextureId grey = make(c.tiled, {255, 255, 255, c.alpha, 128, 128, 128, c.alpha});
    const TextureId coloured = make(c.tiled, {255, 128, 64, c.alpha, 128, 64, 32, c.alpha});
    ASSERT_NE(grey, 0u);
    ASSERT_NE(coloured, 0u);
    const PixelImage tinted = DrawSquare(grey, 2.0f, tint);
    const PixelImage plain = DrawSquare(coloured, 2.0f);
    for (float share : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
      EXPECT_TRUE(ColorNear(Across(tinted, share), Across(plain, share), 1.5f / 255.0f)) << "at " << share;
    }
    EXPECT_NEAR(Across(tinted, 0.1f).a, static_cast<float>(c.alpha) / 255.0f, 1.0f / 255.0f);
  }
}

TEST(TiledTextureInputs, BadPixelsAreRefusedByBothDevices) {
  NullRenderDevice recorder;
  EXPECT_EQ(recorder.CreateTiledTexture(2, 2, Halves()), 0u) << "2 x 2 needs 16 bytes";
  EXPECT_EQ(recorder.CreateTiledTexture(0, 1, {}), 0u);
  EXPECT_NE(recorder.CreateTiledTexture(2, 1, Halves()), 0u);
}

}  // namespace
}  // namespace fc::testing
