// The GL device turns bad input into a 0 id or an empty picture with one
// logged line, and batches naming what does not exist draw what they can.

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/render/gl_test_bed.h"

namespace fc::testing {
namespace {

using GlDeviceInputsTest = GlDeviceTest;

// A valid mesh of three vertices and indices 0, 1, 2. The tests copy it and spoil one property, so
// a refusal can be put down to that property.
MeshData Triangle() {
  return {{{{0, 0, 0}, {0, 0, -1}, {}}, {{1, 0, 0}, {0, 0, -1}, {}}, {{0, 1, 0}, {0, 0, -1}, {}}}, {0, 1, 2}};
}

TEST_F(GlDeviceInputsTest, UnusableMeshesGiveZeroAndOneErrorLine) {
  MeshData noVertices;
  // Three indices, so the count is a whole triangle and cannot be the reason for the refusal.
  noVertices.indices = {0, 0, 0};
  MeshData noIndices = Triangle();
  noIndices.indices.clear();
  MeshData indexPastTheEnd = Triangle();
  // With three vertices the last valid index is 2, so 3 is the first one out of range.
  indexPastTheEnd.indices[2] = 3;
  MeshData partTriangle = Triangle();
  // Four indices, all in range: only the count is wrong.
  partTriangle.indices.push_back(0);
  const std::pair<const char*, MeshData> cases[] = {{"no vertices", noVertices},
                                                    {"no indices", noIndices},
                                                    {"an index past the vertices", indexPastTheEnd},
                                                    {"a count not a multiple of three", partTriangle}};
  for (const auto& [name, mesh] : cases) {
    SCOPED_TRACE(name);
    // Made anew for each case, so the count of one covers this call alone.
    LogCapture log;
    EXPECT_EQ(device().CreateMesh(mesh), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  // The unspoiled mesh is accepted, which shows that the cases above fail for what was changed in
  // them.
  EXPECT_NE(device().CreateMesh(Triangle()), 0u);
}

TEST_F(GlDeviceInputsTest, UnusableTexturesAndTargetsGiveZeroAndOneErrorLine) {
  struct SizeCase {
    const char* name;
    int width;
    int height;
    size_t bytes;
  };
  // About 2^30. Twice this still fits in an int, but four bytes for each of those pixels would
  // not.
  const int huge = std::numeric_limits<int>::max() / 2;
  // A 2 x 2 texture takes 2 * 2 * 4 = 16 bytes, so 15 and 17 miss by one on either side. The last
  // case has the right byte count, 2^20 * 1 * 4 = 2^22, so only its width can be refused.
  const SizeCase textures[] = {{"no width", 0, 4, 0},
                               {"negative height", 4, -1, 0},
                               {"too few bytes", 2, 2, 15},
                               {"too many bytes", 2, 2, 17},
                               {"larger than the GPU takes", 1 << 20, 1, size_t{1} << 22}};
  for (const SizeCase& c : textures) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(device().CreateTexture(c.width, c.height, std::vector<std::uint8_t>(c.bytes, 255), true), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  const std::pair<int, int> targets[] = {{0, 4}, {4, 0}, {-3, -3}, {huge, 2}};
  for (const auto& [width, height] : targets) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    LogCapture log;
    EXPECT_EQ(device().CreateRenderTarget(width, height), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
}

TEST_F(GlDeviceInputsTest, UnknownIdsGiveNothing) {
  EXPECT_EQ(device().colorTexture(0), 0u);
  EXPECT_EQ(device().colorTexture(7), 0u);
  // Id 0 reads the screen picture, which stays empty until a frame has been drawn. That is why
  // this test draws none.
  EXPECT_TRUE(device().ReadPixels(0).rgba.empty()) << "no frame drawn yet";
  EXPECT_TRUE(device().ReadPixels(7).rgba.empty());
  EXPECT_EQ(device().ReadPixels(7).width, 0);
}

TEST_F(GlDeviceInputsTest, ABatchOfAnUnknownMeshIsSkippedAndReportedOnce) {
  MeshBatch unknown{.mesh = 99, .lit = false, .instances = {}};
  // Placed at the centre of the view, where the picture would turn red if the batch were drawn
  // with some other mesh.
  unknown.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
  MeshBatch known{.mesh = box, .lit = false, .instances = {}};
  known.instances.push_back(Placed({1.5f, 0, 3}, Rgba{0, 1, 0, 1}));
  LogCapture log;
  PixelImage picture;
  // Two frames, so that a single log line shows the report is not repeated with each frame. The
  // draw call figure covers the last frame only.
  for (int frame = 0; frame < 2; ++frame) {
    picture = DrawFrame([&](RenderDevice& d) {
      d.DrawMeshes(unknown);
      d.DrawMeshes(known);
    });
  }
  EXPECT_EQ(log.Count("unknown mesh 99"), 1u);
  EXPECT_EQ(device().stats().drawCalls, 1);
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba::Black()));
  // The known batch comes after the unknown one, so its green box shows that the skip did not end
  // the frame.
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(View(), {1.5f, 0, 3})), Rgba{0, 1, 0, 1}));
}

TEST_F(GlDeviceInputsTest, AnUnknownTextureDrawsAsWhiteAndIsReportedOnce) {
  // The mesh batch and the UI quad name the same missing texture, and one log line has to cover
  // both.
  MeshBatch batch{.mesh = box, .texture = 42, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{0.5f, 1, 0.25f, 1}));
  UiBatch ui;
  ui.quads.resize(1);
  ui.quads[0].max = {8, 8};
  ui.quads[0].texture = 42;
  LogCapture log;
  const PixelImage picture = DrawFrame([&](RenderDevice& d) {
    d.DrawMeshes(batch);
    d.DrawUi(ui);
  });
  // White leaves the instance colour as it is when multiplied, so 0.5, 1, 0.25 comes through
  // unchanged.
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{0.5f, 1, 0.25f, 1}));
  EXPECT_TRUE(ColorNear(picture.At(4, 4), Rgba::White()));
  EXPECT_EQ(log.Count("unknown texture 42"), 1u);
}

TEST_F(GlDeviceInputsTest, AFrameOnAnUnknownTargetDrawsNothingAndTheNextFrameWorks) {
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
  {
    LogCapture log;
    DrawFrame(
        View(), [&](RenderDevice& d) { d.DrawMeshes(batch); }, 5);
    EXPECT_EQ(log.Count("unknown render target 5"), 1u);
    EXPECT_EQ(device().stats().drawCalls, 0);
  }
  // The same batch now draws to the screen, so the refused frame left no state behind that blocks
  // the next one.
  const PixelImage picture = DrawFrame([&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(ColorNear(picture.At(32, 32), Rgba{1, 0, 0, 1}));
}

TEST_F(GlDeviceInputsTest, AFrameOfNoSizeDrawsNothingAndReadsEmpty) {
  MeshBatch batch{.mesh = box, .lit = false, .instances = {}};
  batch.instances.push_back(Placed({0, 0, 3}, Rgba{1, 0, 0, 1}));
  // A zero-sized frame still goes through begin, draw and end. The batch is valid, so the size
  // alone keeps the draw call count at 0.
  const PixelImage picture = DrawFrame(View(0, 0), [&](RenderDevice& d) { d.DrawMeshes(batch); });
  EXPECT_TRUE(picture.rgba.empty());
  EXPECT_EQ(device().stats().drawCalls, 0);
}

}  // namespace
}  // namespace fc::testing
