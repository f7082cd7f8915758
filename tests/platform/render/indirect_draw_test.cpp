// Indirect instanced draws of a mesh at positions a kernel wrote: the
// shapes land where the positions say, as many as the arguments say, and
// batches the device cannot draw are skipped with one report; on both of
// the GL device's paths (GPU compute with indirect draws, CPU compute with
// plain instanced draws), which draw the same pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute_test_bed.h"
#include "gl_test_bed.h"
#include "platform/core/log.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/null_render_device.h"

namespace fc::testing {
namespace {

// The tests feed DrawMeshesIndirect with buffers of places and draw arguments, then check pixels,
// draw counts and log messages. In this fixture PlaceSquares has a kernel fill both buffers, and
// Draw, which reads the ids it leaves in the members, must come after it. A separate test draws
// the same kernel's output once per path and compares the pictures pixel by pixel. The remaining
// tests upload arguments from the CPU, mostly ones that do not fit their buffers, and expect a
// skipped draw with at most one report per problem.
class GlIndirectDraw : public GlBothPathsTest {
 protected:
  // Three squares' places at z = 5, 1.5 apart from x = -1.5; the kernel
  // writes the first `placed` of them and that many as the instance count.
  void PlaceSquares(int placed) {
    ComputeDevice& compute = device().compute();
    // The forced path must not compute on the GPU. Without forcing, either answer passes as long
    // as it agrees with the compute device's name, since the context may offer no GPU compute.
    EXPECT_EQ(device().computesOnGpu(), !GetParam() && compute.name() == "gl");
    square = device().CreateMesh(FacingSquare());
    program = MakeTestProgram(compute);
    ASSERT_NE(program, 0u);
    positions = compute.CreateBuffer(3, 16);
    // The third place is uploaded, so only the arguments keep it from the picture.
    const std::vector<Vec4> third = {{1.5f, 0.0f, 5.0f, 0.8f}};
    // Starts at element 2, the last of three; x, y, z are the centre and w the scale, the layout
    // the draw reads.
    compute.SetBufferData<Vec4>(positions, third, 2);
    arguments = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    // The instance count starts at 0, so a picture with squares in it proves that the kernel wrote
    // the arguments.
    const std::vector<IndexedIndirectArguments> drawAll = {IndirectArgumentsFor(FacingSquare(), 0)};
    compute.SetBufferData<IndexedIndirectArguments>(arguments, drawAll);
    compute.SetBuffer(program, kPlace, "positions", positions);
    compute.SetBuffer(program, kPlace, "arguments", arguments);
    compute.SetInt(program, "count", placed);
    // Place i lies at x = -1.5 + 1.5 * i, which gives -1.5, 0 and 1.5 for a count of 3.
    compute.SetVector(program, "origin", {-1.5f, 0.0f, 5.0f, 0.0f});
    compute.SetFloat(program, "spacing", 1.5f);
    compute.SetFloat(program, "scale", 0.8f);
    ASSERT_TRUE(compute.Dispatch(program, kPlace, 1));
  }
  PixelImage Draw() {
    IndirectMeshBatch batch;
    batch.mesh = square;
    batch.arguments = arguments;
    batch.instances = positions;
    batch.color = Rgba{1, 0, 0};
    batch.lit = false;
    return DrawFrame(View(), [&](RenderDevice& d) { d.DrawMeshesIndirect(batch); });
  }

  MeshId square = 0;
  ComputeProgramId program = 0;
  ComputeBufferId positions = 0;
  ComputeBufferId arguments = 0;
};

TEST_P(GlIndirectDraw, EachInstanceIsDrawnWhereTheKernelPutIt) {
  PlaceSquares(3);
  const PixelImage picture = Draw();
  const FrameView view = View();
  // A square reaches 0.4 from its centre at scale 0.8. The probe at x + 0.75 is midway to the next
  // centre and 0.35 clear of both edges; the one at y = 0.5 is 0.1 above the top, about one pixel,
  // as 64 pixels span 5.77 units at z = 5.
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x, 0.0f, 5.0f})), Rgba{1, 0, 0})) << x;
    // The scale (0.8) leaves gaps between neighbours, and the squares end above.
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x + 0.75f, 0.0f, 5.0f})), Rgba::Black())) << x;
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x, 0.5f, 5.0f})), Rgba::Black())) << x;
  }
  EXPECT_EQ(device().stats().drawCalls, 1);
}

TEST_P(GlIndirectDraw, TheArgumentsTheKernelWroteDecideHowManyAreDrawn) {
  PlaceSquares(2);
  const PixelImage picture = Draw();
  const FrameView view = View();
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {-1.5f, 0.0f, 5.0f})), Rgba{1, 0, 0}));
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {0.0f, 0.0f, 5.0f})), Rgba{1, 0, 0}));
  // This place holds valid data from the upload, so black here means the draw took its count of 2
  // from the arguments and not from the buffer's three elements.
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {1.5f, 0.0f, 5.0f})), Rgba::Black()));
}

TEST_P(GlIndirectDraw, ABatchItCannotDrawIsSkippedAndReportedOnce) {
  PlaceSquares(3);
  const ComputeBufferId structured = device().compute().CreateBuffer(1, 20);
  IndirectMeshBatch batch;
  batch.mesh = square;
  batch.arguments = structured;
  batch.instances = positions;
  LogCapture log;
  const PixelImage picture = DrawFrame(View(), [&](RenderDevice& d) {
    d.DrawMeshesIndirect(batch);
    d.DrawMeshesIndirect(batch);
  });
  EXPECT_EQ(log.Count("not of the indirect-arguments kind"), 1u);
  EXPECT_EQ(device().stats().drawCalls, 0);
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(View(), {0.0f, 0.0f, 5.0f})), Rgba::Black()));
}

// Bool() runs every test of the suite with false (GPU where there is one) and true (forced ES
// 3.0). This covers the TEST_P below as well, because googletest expands the suite only when it
// starts up.
INSTANTIATE_TEST_SUITE_P(Paths, GlIndirectDraw, ::testing::Bool(), PathName);

TEST_P(GlIndirectDraw, TheForcedPathComputesOnTheCpu) {
  if (GetParam()) {
    EXPECT_FALSE(device().computesOnGpu());
    EXPECT_EQ(device().compute().name(), "cpu");
  } else {
    EXPECT_EQ(device().computesOnGpu(), device().compute().name() == "gl");
  }
}

// The same kernel's squares drawn by a device of each path on one context.
TEST(GlIndirectDrawPaths, BothPathsDrawTheSamePixels) {
  std::string error;
  // Must outlive both devices: each one is local to the lambda, so the first is destroyed before
  // the second is created on the same context.
  auto context = HeadlessGlContext::Create(&error);
  if (!context) GTEST_SKIP() << error;
  const auto draw = [](const GlDeviceOptions& options) {
    std::string why;
    auto device = GlRenderDevice::Create(options, &why);
    EXPECT_NE(device, nullptr) << why;
    // ASSERT_ macros cannot leave a function that returns a value, so a failed creation hands back
    // an empty image, which the checks after the two calls catch.
    if (!device) return PixelImage{};
    ComputeDevice& compute = device->compute();
    const MeshId square = device->CreateMesh(FacingSquare());
    const ComputeProgramId program = MakeTestProgram(compute);
    const ComputeBufferId positions = compute.CreateBuffer(3, 16);
    const ComputeBufferId arguments = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    const std::vector<IndexedIndirectArguments> drawAll = {IndirectArgumentsFor(FacingSquare(), 0)};
    compute.SetBufferData<IndexedIndirectArguments>(arguments, drawAll);
    compute.SetBuffer(program, kPlace, "positions", positions);
    compute.SetBuffer(program, kPlace, "arguments", arguments);
    compute.SetInt(program, "count", 3);
    compute.SetVector(program, "origin", {-1.2f, -0.3f, 4.0f, 0.0f});
    compute.SetFloat(program, "spacing", 1.2f);
    compute.SetFloat(program, "scale", 0.9f);
    EXPECT_TRUE(compute.Dispatch(program, kPlace, 1));
    IndirectMeshBatch batch;
    batch.mesh = square;
    batch.arguments = arguments;
    batch.instances = positions;
    batch.color = Rgba{0.2f, 0.7f, 0.9f};
    FrameView view = TestView(96, 64);
    view.ambient = 0.3f;
    view.lightDirection = {0.3f, -0.2f, 1.0f};
    device->BeginFrame(view, 0);
    device->DrawMeshesIndirect(batch);
    device->EndFrame();
    EXPECT_EQ(device->stats().drawCalls, 1);
    return device->ReadPixels(0);
  };
  const PixelImage gpu = draw(GlDeviceOptions{});
  const PixelImage cpu = draw(GlDeviceOptions{.es30Only = true});
  ASSERT_EQ(gpu.rgba.size(), cpu.rgba.size());
  // Two empty images would have equal sizes and pass the loop below without a single comparison.
  ASSERT_FALSE(gpu.rgba.empty());
  // Counts covered pixels, since two black pictures would also agree. At z = 4 one unit is about
  // 13.9 pixels (64 / (8 * tan 30)), so a side of 0.9 is about 12.5 and three squares cover some
  // 466, well above the limit of 360.
  int lit = 0;
  for (int y = 0; y < gpu.height; ++y) {
    for (int x = 0; x < gpu.width; ++x) {
      ASSERT_TRUE(ColorNear(cpu.At(x, y), gpu.At(x, y), 1.0f / 255.0f)) << x << ", " << y;
      if (gpu.At(x, y).b > 0.1f) ++lit;
    }
  }
  // Three squares of about 12 x 12 pixels each.
  EXPECT_GT(lit, 360) << "the squares are on screen";
}

// On the ES 3.0 path the device reads the arguments itself, so arguments a
// GPU would read past its buffers with are caught before the draw.
class GlEs30IndirectDraw : public GlDeviceTest {
 protected:
  GlDeviceOptions DeviceOptions() const override { return {.es30Only = true}; }
};

TEST_F(GlEs30IndirectDraw, ArgumentsPastTheBuffersAreSkippedAndReportedOnce) {
  ComputeDevice& compute = device().compute();
  const MeshId square = device().CreateMesh(FacingSquare());
  const ComputeBufferId instances = compute.CreateBuffer(2, 16);
  const std::vector<Vec4> places = {{0.0f, 0.0f, 5.0f, 1.0f}, {1.0f, 0.0f, 5.0f, 1.0f}};
  compute.SetBufferData<Vec4>(instances, places);
  // Makes a fresh arguments buffer for each call, while mesh and places stay the same, so cases
  // differ in their arguments alone.
  const auto withArguments = [&](IndexedIndirectArguments arguments) {
    const ComputeBufferId buffer = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    const std::vector<IndexedIndirectArguments> one = {arguments};
    compute.SetBufferData<IndexedIndirectArguments>(buffer, one);
    IndirectMeshBatch batch;
    batch.mesh = square;
    batch.arguments = buffer;
    batch.instances = instances;
    batch.lit = false;
    return batch;
  };
  IndexedIndirectArguments threeInstances = IndirectArgumentsFor(FacingSquare(), 3);
  IndexedIndirectArguments pastTheIndices = IndirectArgumentsFor(FacingSquare(), 1);
  // The square has 6 indices; 6 read from index 3 on would end at 9.
  pastTheIndices.firstIndex = 3;
  IndexedIndirectArguments baseVertex = IndirectArgumentsFor(FacingSquare(), 1);
  baseVertex.baseVertex = 1;
  IndexedIndirectArguments firstInstance = IndirectArgumentsFor(FacingSquare(), 1);
  firstInstance.firstInstance = 1;
  struct Case {
    const char* what;
    IndexedIndirectArguments arguments;
    const char* logged;
    unsigned reports;  // a problem is reported the first time only
  };
  // Order matters: the last two cases share one message, so the base vertex case uses up the
  // report and the first instance case, though skipped too, expects 0. Swapping them would swap
  // the counts.
  const Case cases[] = {
      {"more instances than placed", threeInstances, "more instances than", 1},
      {"indices past the mesh", pastTheIndices, "reach past the mesh", 1},
      {"a base vertex", baseVertex, "base vertex or a first instance", 1},
      {"a first instance", firstInstance, "base vertex or a first instance", 0},
  };
  for (const Case& c : cases) {
    const IndirectMeshBatch batch = withArguments(c.arguments);
    LogCapture log;
    const PixelImage picture = DrawFrame(View(), [&](RenderDevice& d) {
      d.DrawMeshesIndirect(batch);
      d.DrawMeshesIndirect(batch);
    });
    EXPECT_EQ(log.Count(c.logged), c.reports) << c.what;
    EXPECT_EQ(device().stats().drawCalls, 0) << c.what;
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(View(), {0.0f, 0.0f, 5.0f})), Rgba::Black())) << c.what;
  }
  // The arguments that fit draw both instances.
  const IndirectMeshBatch good = withArguments(IndirectArgumentsFor(FacingSquare(), 2));
  const PixelImage picture = DrawFrame(View(), [&](RenderDevice& d) { d.DrawMeshesIndirect(good); });
  EXPECT_EQ(device().stats().drawCalls, 1);
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(View(), {0.0f, 0.0f, 5.0f})), Rgba::White()));
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(View(), {1.0f, 0.0f, 5.0f})), Rgba::White()));
}

IndirectMeshBatch Batch(MeshId mesh, ComputeBufferId arguments, int offset, ComputeBufferId instances) {
  IndirectMeshBatch batch;
  batch.mesh = mesh;
  batch.arguments = arguments;
  batch.argumentsOffset = offset;
  batch.instances = instances;
  return batch;
}

TEST(NullIndirectDraw, RecordsTheBatchAndSkipsTheOnesItCannotDraw) {
  NullRenderDevice device;
  const MeshId mesh = device.CreateMesh(FacingSquare());
  CpuComputeDevice& compute = device.compute();
  const ComputeBufferId arguments = compute.CreateBuffer(2, 20, ComputeBufferKind::IndirectArguments);
  const ComputeBufferId instances = compute.CreateBuffer(4, 16);
  const ComputeBufferId particles = compute.CreateBuffer(4, 28);
  const ComputeBufferId structured = compute.CreateBuffer(1, 20);
  // Element 1 draws the square on all four instances; element 0 asks for five.
  const std::vector<IndexedIndirectArguments> drawn = {IndirectArgumentsFor(FacingSquare(), 5),
                                                       IndirectArgumentsFor(FacingSquare(), 4)};
  compute.SetBufferData<IndexedIndirectArguments>(arguments, drawn);
  const ComputeBufferId pastTheMesh = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
  // The box has 6 faces of 6 indices, 36 in all, against the 6 of the square named in the batch.
  const std::vector<IndexedIndirectArguments> tooManyIndices = {IndirectArgumentsFor(UnitBox(), 1)};
  compute.SetBufferData<IndexedIndirectArguments>(pastTheMesh, tooManyIndices);

  // Byte 20 is element 1, whose four instances just fit the four places. Offset 0 would pick the
  // one that asks for five.
  const IndirectMeshBatch good = Batch(mesh, arguments, 20, instances);
  struct Case {
    const char* what;
    IndirectMeshBatch batch;
    const char* logged;
  };
  // The arguments buffer is 40 bytes long, so offset 24 leaves 16, less than one set of 20. Offset
  // 2 would leave enough room and fails on alignment alone.
  const Case bad[] = {
      {"unknown mesh", Batch(99, arguments, 0, instances), "its mesh is unknown"},
      {"structured arguments", Batch(mesh, structured, 0, instances), "indirect-arguments kind"},
      {"offset past the end", Batch(mesh, arguments, 24, instances), "leaves less than 20 bytes"},
      {"offset not a multiple of 4", Batch(mesh, arguments, 2, instances), "not a whole number of 4-byte words"},
      {"instances of another stride", Batch(mesh, arguments, 0, particles), "one 4-vector"},
      {"no instances", Batch(mesh, arguments, 0, 0), "instances buffer is unknown"},
      {"more instances than placed", Batch(mesh, arguments, 0, instances), "more instances than"},
      {"more indices than the mesh has", Batch(mesh, pastTheMesh, 0, instances), "reach past the mesh"},
  };
  FrameView view;
  view.width = 8;
  view.height = 8;
  device.BeginFrame(view, 0);
  // Each row expects a message of its own, so every case reports once even though the device is
  // shared.
  for (const Case& c : bad) {
    LogCapture log;
    device.DrawMeshesIndirect(c.batch);
    device.DrawMeshesIndirect(c.batch);
    EXPECT_EQ(log.Count(c.logged), 1u) << c.what;
  }
  // Drawn last and in the same frame as the refused ones, so a record or draw count of exactly 1
  // shows that those left nothing behind.
  device.DrawMeshesIndirect(good);
  device.EndFrame();
  ASSERT_EQ(device.lastFrame().indirectMeshes.size(), 1u);
  EXPECT_EQ(device.lastFrame().indirectMeshes[0].argumentsOffset, 20);
  EXPECT_EQ(device.stats().drawCalls, 1);
}

}  // namespace
}  // namespace fc::testing
