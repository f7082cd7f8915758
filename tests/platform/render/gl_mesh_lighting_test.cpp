// How the GL device shades meshes: lit colour follows the light's angle to
// the surface (normals turned, stretched and mirrored with the model),
// ambient and light colour; unlit meshes draw their exact colour.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlMeshLightingTest = GlDeviceTest;

// A square in the plane x + z = 0 whose normal leans 45 degrees between -x
// and -z, so turning or stretching it changes its normal.
MeshData SlantedSquare() {
  const Vec3 normal = Vec3{-1, 0, -1}.Normalized();
  MeshData square;
  square.vertices = {{{-0.5f, 0.5f, 0.5f}, normal, {0, 0}},
                     {{0.5f, 0.5f, -0.5f}, normal, {1, 0}},
                     {{-0.5f, -0.5f, 0.5f}, normal, {0, 1}},
                     {{0.5f, -0.5f, -0.5f}, normal, {1, 1}}};
  square.indices = {0, 1, 2, 2, 1, 3};
  return square;
}

struct LightingCase {
  const char* name;
  bool slanted;  // the slanted square, otherwise the box (its -z face is seen)
  Vec3 scale;
  Quat rotation;
  Vec3 lightDirection;
  float facing;  // max(0, N . -lightDirection) for the surface seen at the centre
};

TEST_F(GlMeshLightingTest, LitColourFollowsTheAngleBetweenSurfaceAndLight) {
  const MeshId slanted = device().CreateMesh(SlantedSquare());
  const float sixty = 60.0f * kDegToRad;
  const LightingCase cases[] = {
      {"box facing the light", false, Vec3::One(), Quat::Identity(), {0, 0, 1}, 1.0f},
      {"box turned from the light", false, Vec3::One(), Quat::Identity(), {0, 0, -1}, 0.0f},
      {"light 60 degrees off the normal",
       false,
       Vec3::One(),
       Quat::Identity(),
       {0, -std::sin(sixty), std::cos(sixty)},
       0.5f},
      {"mirrored box keeps its outward normals", false, {-1, 1, 1}, Quat::Identity(), {0, 0, 1}, 1.0f},
      {"slanted square as it is", true, Vec3::One(), Quat::Identity(), {0, 0, 1}, std::sqrt(0.5f)},
      {"slanted square turned to face the light", true, Vec3::One(), Quat::Euler(0, -45, 0), {0, 0, 1}, 1.0f},
      // The normal goes through the inverse transpose: (-1/4, 0, -1) once
      // normalised, not the stretched (-4, 0, -1).
      {"slanted square stretched along x", true, {4, 1, 1}, Quat::Identity(), {0, 0, 1}, 1.0f / std::sqrt(1.0625f)},
  };
  const Rgba color{0.9f, 0.6f, 0.3f, 1.0f};
  const Rgba lightColor{1.0f, 0.8f, 0.6f, 1.0f};
  const float ambient = 0.3f;
  for (const LightingCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameView view = View();
    view.lightDirection = c.lightDirection;
    view.lightColor = lightColor;
    view.ambient = ambient;
    MeshBatch batch{.mesh = c.slanted ? slanted : box, .instances = {}};
    batch.instances.push_back(Placed({0, 0, 3}, color, c.scale, c.rotation));
    const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });
    const float light = ambient + (1.0f - ambient) * c.facing;
    EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{color.r * light * lightColor.r, color.g * light * lightColor.g,
                                                   color.b * light * lightColor.b, 1.0f}));
  }
}

// The facing square with one more triangle behind the camera whose corners
// have different normals: the mesh is no longer flat-faced, so the device
// lights it at every pixel, and the square looks as a flat-faced mesh
// lit at its vertices must look.
MeshData FacingSquareLitPerPixel() {
  MeshData square = FacingSquare();
  const auto base = static_cast<std::uint32_t>(square.vertices.size());
  square.vertices.push_back({{0, 0, -10}, {1, 0, 0}, {0, 0}});
  square.vertices.push_back({{1, 0, -10}, {0, 1, 0}, {0, 0}});
  square.vertices.push_back({{0, 1, -10}, {0, 0, 1}, {0, 0}});
  square.indices.insert(square.indices.end(), {base, base + 1, base + 2});
  return square;
}

TEST_F(GlMeshLightingTest, AFlatFacedMeshLitAtItsVerticesLooksAsWhenLitAtEveryPixel) {
  const MeshData flat = FacingSquare();
  const MeshData perPixel = FacingSquareLitPerPixel();
  ASSERT_TRUE(FacesAreFlat(flat));
  ASSERT_FALSE(FacesAreFlat(perPixel));
  const MeshId flatMesh = device().CreateMesh(flat);
  const MeshId perPixelMesh = device().CreateMesh(perPixel);
  // A textured, stretched and turned square, as the floor is, under lights
  // from in front, from a slant, grazing, and from behind.
  const TextureId pattern =
      device().CreateTiledTexture(2, 2, {255, 255, 255, 255, 160, 160, 160, 255, 90, 90, 90, 255, 220, 220, 220, 255});
  ASSERT_NE(pattern, 0u);
  const Vec3 lights[] = {{0, 0, 1}, {0.35f, -1.0f, 0.45f}, {1, 0, 0.05f}, {0, 0, -1}, {-0.6f, 0.7f, 0.4f}};
  const int points[][2] = {{32, 32}, {24, 28}, {40, 36}, {28, 38}, {38, 26}};
  for (const Vec3& light : lights) {
    SCOPED_TRACE(Describe(Rgba{light.x, light.y, light.z, 0}));
    FrameView view = View();
    view.lightDirection = light.Normalized();
    view.lightColor = Rgba{1.0f, 0.9f, 0.8f, 1.0f};
    view.ambient = 0.4f;
    const auto draw = [&](MeshId mesh) {
      MeshBatch batch{.mesh = mesh, .texture = pattern, .uvScale = {3, 3}, .instances = {}};
      batch.instances.push_back(
          Placed({0, 0, 3}, Rgba{0.87f, 0.76f, 0.55f, 1}, {2.5f, 1.5f, 1}, Quat::Euler(20, 30, 0)));
      return DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });
    };
    const PixelImage atVertices = draw(flatMesh);
    const PixelImage atPixels = draw(perPixelMesh);
    for (const auto& [x, y] : points) {
      EXPECT_TRUE(ColorNear(atVertices.At(x, y), atPixels.At(x, y), 1.5f / 255.0f)) << "at " << x << ", " << y;
      EXPECT_FALSE(ColorNear(atVertices.At(x, y), Rgba::Black())) << "the square covers " << x << ", " << y;
    }
  }
}

TEST_F(GlMeshLightingTest, TheFaceTowardsTheLightIsLighterThanTheFaceTurnedAway) {
  // Turned 45 degrees, the box shows two faces: the left one faces -x and
  // -z, the right one +x and -z. The light travels towards +x.
  FrameView view = View();
  view.lightDirection = {1, 0, 0};
  view.ambient = 0.25f;
  MeshBatch batch{.mesh = box, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0.8f, 0.8f, 0.8f, 1}, Vec3::One(), Quat::Euler(0, 45, 0)));
  const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });

  const Rgba left = picture.At(26, 32);
  const Rgba right = picture.At(38, 32);
  const float lit = 0.8f * (0.25f + 0.75f * std::sqrt(0.5f));
  EXPECT_TRUE(ColorNear(left, Rgba{lit, lit, lit, 1})) << "lit face";
  EXPECT_TRUE(ColorNear(right, Rgba{0.2f, 0.2f, 0.2f, 1})) << "face turned away: ambient only";
  EXPECT_GT(left.r, right.r + 0.3f);
}

TEST_F(GlMeshLightingTest, UnlitMeshesDrawTheirExactColourWhateverTheLight) {
  FrameView view = View();
  view.lightDirection = {0, 0, -1};  // the seen face is turned away from it
  view.ambient = 0.0f;
  view.lightColor = Rgba{0.1f, 0.1f, 0.1f, 1};
  for (const Rgba& color : {Rgba{1, 0, 0, 1}, Rgba{0.25f, 0.5f, 0.75f, 1}, Rgba{1, 1, 1, 1}}) {
    SCOPED_TRACE(Describe(color));
    MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
    batch.instances.push_back(Placed({0, 0, 3}, color));
    const PixelImage picture = DrawFrame(view, [&](RenderDevice& d) { d.DrawMeshes(batch); });
    EXPECT_TRUE(ColorNear(picture.At(32, 32), color));
  }
}

TEST_F(GlMeshLightingTest, ATextureMultipliesTheColourAcrossTheFace) {
  // Left texel red, right texel green; the face's u runs left to right as
  // the camera sees it.
  const TextureId halves = device().CreateTexture(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, false);
  ASSERT_NE(halves, 0u);
  MeshBatch batch{.mesh = box, .texture = halves, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0.5f, 1.0f, 1.0f, 1}));
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(ColorNear(picture.At(28, 32), Rgba{0.5f, 0, 0, 1}));
  EXPECT_TRUE(ColorNear(picture.At(36, 32), Rgba{0, 1, 0, 1}));
}

}  // namespace
}  // namespace fc::testing
