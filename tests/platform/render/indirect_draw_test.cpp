// Indirect instanced draws of a mesh at positions a kernel wrote: the
// shapes land where the positions say, as many as the arguments say, and
// batches the device cannot draw are skipped with one report.

#include <gtest/gtest.h>

#include <vector>

#include "compute_test_bed.h"
#include "gl_test_bed.h"
#include "platform/core/log.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/null_render_device.h"

namespace fc::testing {
namespace {

class GlIndirectDraw : public GlDeviceTest {
 protected:
  // Three squares' places at z = 5, 1.5 apart from x = -1.5; the kernel
  // writes the first `placed` of them and that many as the instance count.
  void PlaceSquares(int placed) {
    ComputeDevice& compute = device().compute();
    square = device().CreateMesh(FacingSquare());
    program = MakeTestProgram(compute);
    ASSERT_NE(program, 0u);
    positions = compute.CreateBuffer(3, 16);
    // The third place is uploaded, so only the arguments keep it from the picture.
    const std::vector<Vec4> third = {{1.5f, 0.0f, 5.0f, 0.8f}};
    compute.SetBufferData<Vec4>(positions, third, 2);
    arguments = compute.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments);
    const std::vector<IndexedIndirectArguments> drawAll = {IndirectArgumentsFor(FacingSquare(), 0)};
    compute.SetBufferData<IndexedIndirectArguments>(arguments, drawAll);
    compute.SetBuffer(program, kPlace, "positions", positions);
    compute.SetBuffer(program, kPlace, "arguments", arguments);
    compute.SetInt(program, "count", placed);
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

TEST_F(GlIndirectDraw, EachInstanceIsDrawnWhereTheKernelPutIt) {
  PlaceSquares(3);
  const PixelImage picture = Draw();
  const FrameView view = View();
  for (float x : {-1.5f, 0.0f, 1.5f}) {
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x, 0.0f, 5.0f})), Rgba{1, 0, 0})) << x;
    // The scale (0.8) leaves gaps between neighbours, and the squares end above.
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x + 0.75f, 0.0f, 5.0f})), Rgba::Black())) << x;
    EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {x, 0.5f, 5.0f})), Rgba::Black())) << x;
  }
  EXPECT_EQ(device().stats().drawCalls, 1);
}

TEST_F(GlIndirectDraw, TheArgumentsTheKernelWroteDecideHowManyAreDrawn) {
  PlaceSquares(2);
  const PixelImage picture = Draw();
  const FrameView view = View();
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {-1.5f, 0.0f, 5.0f})), Rgba{1, 0, 0}));
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {0.0f, 0.0f, 5.0f})), Rgba{1, 0, 0}));
  EXPECT_TRUE(ColorNear(ColorAt(picture, PixelOf(view, {1.5f, 0.0f, 5.0f})), Rgba::Black()));
}

TEST_F(GlIndirectDraw, ABatchItCannotDrawIsSkippedAndReportedOnce) {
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
  const std::vector<IndexedIndirectArguments> tooManyIndices = {IndirectArgumentsFor(UnitBox(), 1)};
  compute.SetBufferData<IndexedIndirectArguments>(pastTheMesh, tooManyIndices);

  const IndirectMeshBatch good = Batch(mesh, arguments, 20, instances);
  struct Case {
    const char* what;
    IndirectMeshBatch batch;
    const char* logged;
  };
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
  for (const Case& c : bad) {
    LogCapture log;
    device.DrawMeshesIndirect(c.batch);
    device.DrawMeshesIndirect(c.batch);
    EXPECT_EQ(log.Count(c.logged), 1u) << c.what;
  }
  device.DrawMeshesIndirect(good);
  device.EndFrame();
  ASSERT_EQ(device.lastFrame().indirectMeshes.size(), 1u);
  EXPECT_EQ(device.lastFrame().indirectMeshes[0].argumentsOffset, 20);
  EXPECT_EQ(device.stats().drawCalls, 1);
}

}  // namespace
}  // namespace fc::testing
