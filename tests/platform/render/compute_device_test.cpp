// The compute device on both back-ends: kernels over group counts, the
// parameters they read, buffers kept alive past their release, read-back
// timing, images, and bad calls that log and change nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "compute_backends.h"
#include "compute_test_bed.h"
#include "platform/core/log.h"
#include "platform/render/compute_program_library.h"

namespace fc::testing {
namespace {

// Drives the compute device through small kernels and checks what comes back, first on both
// back-ends through one parameterised suite, then with a few tests tied to the CPU or the GL
// device. The usual path is to make the test program, set buffers and parameters on it, dispatch
// by group count, and read the buffers back. Buffers and images are set per kernel, while numbers
// are set once per program and read at dispatch. Read-backs and fences move on with ended frames,
// so a result needs kReadbackFrames calls of EndFrame before it can be looked at; ReadBackAs ends
// those frames itself.
constexpr float kTolerance = 1e-5f;

// Gives the parameterised tests a suite name of their own; the instantiation after the last of
// them runs each one once per entry of kBackends.
class ComputeKernels : public ComputeBackendTest {};

// 100 values from 0 to 99 in a buffer of 128, the last 28 left at -1:
// items past the count must stay as they were.
std::vector<float> HundredAndSentinels() {
  std::vector<float> values(128, -1.0f);
  std::iota(values.begin(), values.begin() + 100, 0.0f);
  return values;
}

TEST_P(ComputeKernels, AddAndCountOverWholeGroupsLeavesItemsPastTheCountAlone) {
  const ComputeProgramId program = MakeTestProgram(device());
  const ComputeBufferId values = FloatBuffer(HundredAndSentinels());
  // No data is given for the counter, so the exact counts expected later hold only if a new buffer
  // starts at zero.
  const ComputeBufferId counter = device().CreateBuffer(1, 4);
  device().SetBuffer(program, kAddAndCount, "values", values);
  device().SetBuffer(program, kAddAndCount, "counter", counter);
  device().SetInt(program, "count", 100);
  device().SetFloat(program, "addend", 0.5f);
  device().SetFloat(program, "threshold", 60.0f);
  ASSERT_EQ(device().ThreadGroupSizes(program, kAddAndCount), (ThreadGroupSize{64, 1, 1}));
  // Two groups of 64 make 128 items, the whole buffer, so it is the kernel's own check against
  // "count" that must hold back items 100 to 127.
  ASSERT_TRUE(device().Dispatch(program, kAddAndCount, 2));  // 128 items for 100

  const std::vector<float> result = ReadBackAs<float>(values);
  ASSERT_EQ(result.size(), 128u);
  for (int i = 0; i < 100; ++i) EXPECT_NEAR(result[static_cast<size_t>(i)], static_cast<float>(i) + 0.5f, kTolerance);
  // Compared exactly, not within the tolerance: no arithmetic may have touched these items.
  for (int i = 100; i < 128; ++i) EXPECT_EQ(result[static_cast<size_t>(i)], -1.0f) << i;
  // 60.5 .. 99.5 are over 60.
  EXPECT_THAT(ReadBackAs<std::uint32_t>(counter), ::testing::ElementsAre(40u));
}

// Two dispatches in one frame with different parameters between them. If parameters were read when
// the frame ends instead of at the dispatch, both would subtract 0.25 and the first value would
// end at 0.5, not 1.75.
TEST_P(ComputeKernels, ParametersAreReadAtEachDispatchAndCountersAccumulate) {
  const ComputeProgramId program = MakeTestProgram(device());
  const ComputeBufferId values = FloatBuffer({1.0f, 2.0f, 3.0f});
  const ComputeBufferId counter = device().CreateBuffer(1, 4);
  device().SetBuffer(program, kAddAndCount, "values", values);
  device().SetBuffer(program, kAddAndCount, "counter", counter);
  device().SetInt(program, "count", 3);
  device().SetFloat(program, "threshold", 2.5f);
  device().SetFloat(program, "addend", 1.0f);
  device().Dispatch(program, kAddAndCount, 1);  // 2 3 4: two over
  device().SetBool(program, "negate", true);
  device().SetFloat(program, "addend", 0.25f);
  device().Dispatch(program, kAddAndCount, 1);  // 1.75 2.75 3.75: two over
  // The dispatch count is that of the frame just ended, so the frame has to be closed before the
  // stats are read, and read before ReadBackAs ends further frames.
  device().EndFrame();
  EXPECT_EQ(device().stats().dispatches, 2);
  EXPECT_THAT(ReadBackAs<float>(values),
              ::testing::Pointwise(::testing::FloatNear(kTolerance), std::vector<float>{1.75f, 2.75f, 3.75f}));
  // Two from the first dispatch plus two from the second: the device does not clear a buffer
  // between dispatches.
  EXPECT_THAT(ReadBackAs<std::uint32_t>(counter), ::testing::ElementsAre(4u));
  EXPECT_EQ(device().stats().dispatches, 0);  // the frames of the read-backs had none
}

TEST_P(ComputeKernels, ACopiedProgramHasParametersOfItsOwn) {
  const ComputeProgramId original = MakeTestProgram(device());
  const ComputeBufferId a = FloatBuffer({10.0f});
  const ComputeBufferId b = FloatBuffer({10.0f});
  const ComputeBufferId counter = device().CreateBuffer(1, 4);
  // What is set before the copy goes along with it: the copy is never given "count" or "counter"
  // itself, yet it must run one item. What is set afterwards stays with the program it was set on.
  device().SetInt(original, "count", 1);
  device().SetBuffer(original, kAddAndCount, "counter", counter);
  device().SetFloat(original, "addend", 1.0f);
  const ComputeProgramId copy = device().CopyProgram(original);
  ASSERT_NE(copy, 0u);
  ASSERT_NE(copy, original);
  device().SetFloat(copy, "addend", 5.0f);
  device().SetBool(copy, "negate", true);  // the original never sets it: it stays off there
  device().SetBuffer(original, kAddAndCount, "values", a);
  device().SetBuffer(copy, kAddAndCount, "values", b);
  device().Dispatch(copy, kAddAndCount, 1);
  device().Dispatch(original, kAddAndCount, 1);
  // Releasing the original leaves the copy's kernels running.
  device().ReleaseProgram(original);
  // The second run of the copy, with its original gone: b goes 10 - 5 = 5, then 5 - 5 = 0. A run
  // that did nothing would leave it at 5.
  device().Dispatch(copy, kAddAndCount, 1);
  // 10 + 1 from the original's own addend. Had the copy's settings leaked into it, the one run
  // would have given 10 - 5 = 5.
  EXPECT_THAT(ReadBackAs<float>(a), ::testing::ElementsAre(::testing::FloatNear(11.0f, kTolerance)));
  EXPECT_THAT(ReadBackAs<float>(b), ::testing::ElementsAre(::testing::FloatNear(0.0f, kTolerance)));
}

// Releasing takes the id away from the caller at once, but the storage has to last until the work
// already queued on it has run. The source is released after its dispatch, the target after its
// read-back request, and the data must still arrive whole.
TEST_P(ComputeKernels, ABufferReleasedRightAfterItsDispatchStillGivesItsData) {
  const ComputeProgramId program = MakeTestProgram(device());
  std::vector<float> data(256);
  std::iota(data.begin(), data.end(), 1.0f);
  const ComputeBufferId source = FloatBuffer(data);
  const ComputeBufferId target = device().CreateBuffer(256, 4);
  device().SetInt(program, "count", 256);
  device().SetBuffer(program, kCopyInto, "source", source);
  device().SetBuffer(program, kCopyInto, "values", target);
  // Four groups have to cover 256 items, so the kernel must run at least 64 per group.
  ASSERT_TRUE(device().Dispatch(program, kCopyInto, 4));
  device().ReleaseBuffer(source);
  EXPECT_FALSE(device().IsBufferValid(source));
  // A read-back asked for before its buffer is released copies it all the same.
  const ReadbackId readback = device().RequestReadback(target);
  device().ReleaseBuffer(target);
  // Done by hand because ReadBackAs would ask for a new read-back, and the target's id is no
  // longer valid. Waiting before each EndFrame makes sure that the device's work is finished when
  // the frame closes, so the number of frames is the one thing left to wait for.
  for (int frame = 0; frame < kReadbackFrames; ++frame) {
    device().WaitIdle();
    device().EndFrame();
  }
  ASSERT_TRUE(device().ReadbackDone(readback));
  std::vector<float> copied(256);
  ASSERT_EQ(device().ReadbackData(readback).size(), copied.size() * sizeof(float));
  // The read-back hands out bytes; copying them into floats avoids reading them through a pointer
  // of another type.
  std::memcpy(copied.data(), device().ReadbackData(readback).data(), copied.size() * sizeof(float));
  EXPECT_EQ(copied, data);
}

// Fixes two rules of a read-back: its content is settled at the request, in order with the
// dispatches around it, and it becomes available by frames ending and not by the work being
// finished.
TEST_P(ComputeKernels, AReadBackIsNeverDoneInItsFrameAndHoldsTheBufferAsItWasAsked) {
  const ComputeProgramId program = MakeTestProgram(device());
  const ComputeBufferId values = FloatBuffer({1.0f, 2.0f});
  device().SetBuffer(program, kAddAndCount, "counter", device().CreateBuffer(1, 4));
  device().SetInt(program, "count", 2);
  device().SetFloat(program, "addend", 1.0f);
  device().SetBuffer(program, kAddAndCount, "values", values);
  device().Dispatch(program, kAddAndCount, 1);
  const ReadbackId readback = device().RequestReadback(values);
  ASSERT_NE(readback, 0u);
  device().Dispatch(program, kAddAndCount, 1);  // after the request: not in the copy
  // Even with the device idle and the copy surely made, the read-back must still say it is not
  // done, so callers see the same delay however fast the device is.
  device().WaitIdle();
  EXPECT_FALSE(device().ReadbackDone(readback));
  EXPECT_TRUE(device().ReadbackData(readback).empty());
  EXPECT_EQ(device().pendingReadbacks(), 1);
  int frames = 0;
  // The limit of 10 frames ends the test with a failure if the read-back never completes, where an
  // open loop would hang.
  while (!device().ReadbackDone(readback) && frames < 10) {
    device().EndFrame();
    ++frames;
    device().WaitIdle();
  }
  ASSERT_TRUE(device().ReadbackDone(readback));
  // Exactly this many frames, neither sooner nor later: the other tests end kReadbackFrames frames
  // and then take the result without asking again.
  EXPECT_EQ(frames, kReadbackFrames);
  EXPECT_EQ(device().pendingReadbacks(), 0);
  EXPECT_EQ(device().stats().readbacksCompleted, 1);
  // ReadbackUints gives the raw 32-bit words whatever the buffer holds, so a float has to be
  // recovered from its bits; converting the number would give a wrong value.
  const std::vector<std::uint32_t> words = device().ReadbackUints(readback);
  ASSERT_EQ(words.size(), 2u);
  float first = 0.0f;
  std::memcpy(&first, &words[0], sizeof(float));
  // 1 + 1 from the first dispatch; 3 would mean that the second had slipped into the copy.
  EXPECT_NEAR(first, 2.0f, kTolerance);
  device().ReleaseReadback(readback);
  EXPECT_FALSE(device().ReadbackDone(readback));
}

TEST_P(ComputeKernels, ACopyOfABufferFollowsTheWorkQueuedBeforeIt) {
  const ComputeProgramId program = MakeTestProgram(device());
  const ComputeBufferId values = FloatBuffer({1.0f, 2.0f, 3.0f});
  // One element longer than the source: the copy fills the first three and must leave the last 9
  // in place.
  const ComputeBufferId wider = FloatBuffer({9.0f, 9.0f, 9.0f, 9.0f});
  const ComputeBufferId narrower = device().CreateBuffer(2, 4);
  device().SetBuffer(program, kAddAndCount, "values", values);
  device().SetBuffer(program, kAddAndCount, "counter", device().CreateBuffer(1, 4));
  device().SetInt(program, "count", 3);
  device().SetFloat(program, "addend", 10.0f);
  device().Dispatch(program, kAddAndCount, 1);
  ASSERT_TRUE(device().CopyBuffer(values, wider));
  device().Dispatch(program, kAddAndCount, 1);  // after the copy: not in it
  // Values after one dispatch. Had the copy been made late, it would hold 21, 22 and 23.
  EXPECT_THAT(ReadBackAs<float>(wider), ::testing::ElementsAre(11.0f, 12.0f, 13.0f, 9.0f));
  LogCapture log;
  // Twelve bytes into eight: a target too small is refused outright, not filled as far as it goes.
  EXPECT_FALSE(device().CopyBuffer(values, narrower));
  EXPECT_TRUE(log.Contains("is smaller than buffer"));
}

TEST_P(ComputeKernels, FencesPassAfterTheirWorkAndAFrame) {
  const FenceId first = device().InsertFence();
  const FenceId second = device().InsertFence();
  device().WaitIdle();
  // Same rule as for read-backs: an idle device is not enough, frames have to end first.
  EXPECT_FALSE(device().FenceDone(first));
  for (int frame = 0; frame < kReadbackFrames; ++frame) device().EndFrame();
  device().WaitIdle();
  // The later fence is asked about first on purpose, since its being done must also mean that the
  // earlier one is, with no need to have polled that one before.
  EXPECT_TRUE(device().FenceDone(second));
  EXPECT_TRUE(device().FenceDone(first));  // fences are done in order
}

// One group covers the 5 x 3 picture, while the 5 x 5 x 5 volume takes two groups along each axis.
// Both kernels share "width" and "height", so the size is changed between their dispatches and
// each must run with the values of its own moment.
TEST_P(ComputeKernels, KernelsWriteTwoAndThreeDimensionalImages) {
  const ComputeProgramId program = MakeTestProgram(device());
  ComputeImageDescriptor flat;
  flat.width = 5;
  flat.height = 3;
  flat.format = ImageFormat::RGBA32F;
  const ComputeImageId picture = device().CreateImage(flat);
  ComputeImageDescriptor cube;
  cube.dimension = ImageDimension::Image3D;
  cube.width = cube.height = cube.depth = 5;
  cube.format = ImageFormat::R32F;
  const ComputeImageId volume = device().CreateImage(cube);
  ASSERT_NE(picture, 0u);
  ASSERT_NE(volume, 0u);
  device().SetInt(program, "width", 5);
  device().SetInt(program, "height", 3);
  device().SetImage(program, kFill2D, "picture", picture);
  device().SetImage(program, kFill3D, "volume", volume);
  ASSERT_TRUE(device().Dispatch(program, kFill2D, 1, 1, 1));
  // The picture's dispatch already has its height of 3; this applies from the next dispatch on.
  device().SetInt(program, "height", 5);
  device().SetInt(program, "depth", 5);
  // A list longer than the declared array is accepted: the first three numbers are used and the 4
  // must not spill into another parameter.
  device().SetInts(program, "offsets", std::vector<int>{1, 2, 3, 4});  // the fourth is past the array
  ASSERT_TRUE(device().Dispatch(program, kFill3D, 2, 2, 2));

  const std::vector<float> texels = device().ReadImage(picture);
  ASSERT_EQ(texels.size(), 5u * 3u * 4u);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Rows follow one another with four floats per texel. Texel (4, 2) starts at (2 * 5 + 4) * 4
      // = 56 and holds 4, 2, 8, 1.
      const size_t at = static_cast<size_t>(y * 5 + x) * 4;
      EXPECT_EQ(texels[at], static_cast<float>(x));
      EXPECT_EQ(texels[at + 1], static_cast<float>(y));
      EXPECT_EQ(texels[at + 2], static_cast<float>(x * y));
      EXPECT_EQ(texels[at + 3], 1.0f);
    }
  }
  const std::vector<float> voxels = device().ReadImage(volume);
  ASSERT_EQ(voxels.size(), 125u);
  for (int z = 0; z < 5; ++z) {
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        // x runs fastest, then y, then z. The digits keep the axes apart: voxel (4, 0, 0) sits at
        // index 4 and holds 5 + 20 + 300 = 325, so swapped axes or offsets would show.
        EXPECT_EQ(voxels[static_cast<size_t>((z * 5 + y) * 5 + x)],
                  static_cast<float>((x + 1) + 10 * (y + 2) + 100 * (z + 3)));
      }
    }
  }
}

TEST_P(ComputeKernels, KernelsSampleAnUploadedPicture) {
  const ComputeProgramId program = MakeTestProgram(device());
  ComputeImageDescriptor row;
  row.width = 4;
  row.height = 1;
  row.format = ImageFormat::RGBA8;
  // At a texel's centre bilinear filtering puts its whole weight on that texel, so no neighbour is
  // mixed in; sampling off the centre would show as a blend.
  row.filter = TextureFilter::Bilinear;
  const ComputeImageId picture = device().CreateImage(row);
  // Four floats per texel, though the image stores 8-bit channels: the device converts on upload.
  const std::vector<float> texels = {0.0f, 0, 0, 1, 0.25f, 0, 0, 1, 0.5f, 0, 0, 1, 1.0f, 0, 0, 1};
  ASSERT_TRUE(device().WriteImage(picture, texels));
  const ComputeBufferId values = device().CreateBuffer(4, 4);
  device().SetInt(program, "count", 4);
  device().SetImage(program, kSampleRow, "sampled", picture);
  device().SetBuffer(program, kSampleRow, "values", values);
  ASSERT_TRUE(device().Dispatch(program, kSampleRow, 1));
  // Texel centres read the texels themselves, in 8-bit steps.
  const std::vector<float> red = ReadBackAs<float>(values);
  // 0.25 * 255 = 63.75 is stored as 64, and 0.5 * 255 = 127.5 as 128. The tolerance of half a step
  // accepts rounding in the sampling but not a neighbouring step.
  const std::vector<float> expected = {0.0f, 64.0f / 255.0f, 128.0f / 255.0f, 1.0f};
  EXPECT_THAT(red, ::testing::Pointwise(::testing::FloatNear(0.5f / 255.0f), expected));
}

// A working set-up is made first, then put through a list of faulty calls, then run. The result
// shows whether any of them left a trace.
TEST_P(ComputeKernels, BadCallsAreLoggedAndChangeNothing) {
  const ComputeProgramId program = MakeTestProgram(device());
  const ComputeBufferId values = FloatBuffer({1.0f});
  device().SetBuffer(program, kAddAndCount, "values", values);
  device().SetBuffer(program, kAddAndCount, "counter", device().CreateBuffer(1, 4));
  device().SetInt(program, "count", 1);
  device().SetFloat(program, "addend", 1.0f);
  // One faulty call: a label for failure messages, the call itself, and a piece of the line it
  // must log.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* logged;
  };
  ComputeDevice& d = device();
  // Kept as an id that was valid once, to show that a released buffer is treated as none at all.
  const ComputeBufferId released = d.CreateBuffer(1, 4);
  d.ReleaseBuffer(released);
  // The order matters in places. "source" of CopyInto and "picture" of Fill2D are first offered
  // something unfit; later cases dispatch those kernels and expect them to have unset resources,
  // so a refused call must not have set anything. The "values" set for AddAndCount does not serve
  // CopyInto either, because resources belong to one kernel.
  const std::vector<Case> cases = {
      {"unknown name", [&] { d.SetFloat(program, "nope", 1.0f); }, "has no parameter \"nope\""},
      {"wrong kind", [&] { d.SetInt(program, "addend", 7); }, "\"addend\" is a float, not an integer"},
      {"not settable kind", [&] { d.SetFloat(program, "values", 1.0f); }, "\"values\" is a buffer, not a float"},
      {"missing kernel", [&] { d.Dispatch(program, 9, 1); }, "has no kernel 9"},
      {"negative kernel", [&] { d.Dispatch(program, -1, 1); }, "has no kernel -1"},
      {"negative groups", [&] { d.Dispatch(program, kAddAndCount, -2); }, "group counts must be 0..65535"},
      {"too many groups", [&] { d.Dispatch(program, kAddAndCount, 70000); }, "group counts must be 0..65535"},
      {"unknown program", [&] { d.Dispatch(9999, 0, 1); }, "no compute program 9999"},
      {"buffer on a missing kernel", [&] { d.SetBuffer(program, 7, "values", values); }, "has no kernel 7"},
      {"released buffer", [&] { d.SetBuffer(program, kCopyInto, "source", released); }, "no buffer"},
      {"image of another dimension",
       [&] {
         // The dimension is left at its default, which is not the 3D one that the kernel declares.
         ComputeImageDescriptor flat;
         flat.width = flat.height = 2;
         flat.format = ImageFormat::R32F;
         d.SetImage(program, kFill3D, "volume", d.CreateImage(flat));
       },
       "declares a 3D image"},
      {"image of another format",
       [&] {
         ComputeImageDescriptor flat;
         flat.width = flat.height = 2;
         flat.format = ImageFormat::RGBA8;
         d.SetImage(program, kFill2D, "picture", d.CreateImage(flat));
       },
       "another format"},
      {"upload that does not fit",
       [&] {
         d.SetBufferData<float>(values, std::vector<float>{1, 2});
       },
       "do not fit"},
      {"stride not a multiple of 4", [&] { d.CreateBuffer(3, 6); }, "cannot make 3 elements of 6 bytes"},
      {"empty buffer", [&] { d.CreateBuffer(0, 4); }, "cannot make 0 elements"},
      {"short arguments", [&] { d.CreateBuffer(1, 4, ComputeBufferKind::IndirectArguments); }, "at least 20 bytes"},
      {"a buffer the kernel uses left unset", [&] { d.Dispatch(program, kCopyInto, 1); },
       "kernel 1 (CopyInto): \"values\" is not set; nothing runs"},
      {"an image the kernel uses left unset", [&] { d.Dispatch(program, kFill2D, 1); },
       "kernel 3 (Fill2D): \"picture\" is not set; nothing runs"},
      {"read-back of nothing", [&] { d.RequestReadback(released); }, "RequestReadback: no buffer"},
      {"image of no size", [&] { d.CreateImage(ComputeImageDescriptor{}); }, "cannot make an image of 0 x 0"},
  };
  for (const Case& c : cases) {
    // A fresh capture per case, so that the count below covers this call alone.
    LogCapture log;
    c.call();
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    // Exactly one error: a bad call must not set off a string of follow-up messages.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
  }
  EXPECT_FALSE(d.Dispatch(program, kAddAndCount, 0));  // no groups: nothing to run, nothing wrong
  // 1 + 1 = 2 needs the addend, the count, the buffer's content and its setting all untouched. Had
  // the integer 7 gone into the addend, for instance, the result would differ.
  ASSERT_TRUE(d.Dispatch(program, kAddAndCount, 1));
  EXPECT_THAT(ReadBackAs<float>(values), ::testing::ElementsAre(::testing::FloatNear(2.0f, kTolerance)));
}

// Code that sets a parameter every frame would otherwise fill the log with the same line.
TEST_P(ComputeKernels, AnUnknownNameIsReportedOncePerProgram) {
  const ComputeProgramId program = MakeTestProgram(device());
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) device().SetFloat(program, "speed", 1.0f);
  EXPECT_EQ(log.Count("has no parameter \"speed\""), 1u);
}

// Three program objects given the same numbers: one by name, one by the
// slots found on it, and a copy made before any was set, by those same
// slots (a copy shares its original's slots). Each writes its own
// buffers; all three must agree with the law, and a second, shorter
// integer array set by slot replaces the first.
TEST_P(ComputeKernels, ParametersSetBySlotRunAsTheSameNumbersSetByName) {
  ComputeDevice& d = device();
  const ComputeProgramId byName = MakeTestProgram(d);
  const ComputeProgramId bySlot = MakeTestProgram(d);
  // Copied while no number is set, so what the copy later runs with can come from the slots alone
  // and not from values carried over.
  const ComputeProgramId copy = d.CopyProgram(bySlot);
  const ComputeParameterSlot count = d.ParameterSlot(bySlot, "count");
  const ComputeParameterSlot origin = d.ParameterSlot(bySlot, "origin");
  const ComputeParameterSlot spacing = d.ParameterSlot(bySlot, "spacing");
  const ComputeParameterSlot scale = d.ParameterSlot(bySlot, "scale");
  const ComputeParameterSlot addend = d.ParameterSlot(bySlot, "addend");
  const ComputeParameterSlot negate = d.ParameterSlot(bySlot, "negate");
  const ComputeParameterSlot threshold = d.ParameterSlot(bySlot, "threshold");
  // Checked up front because setting through an invalid slot is merely logged, and the failure
  // would then surface far away as wrong numbers.
  for (const ComputeParameterSlot slot : {count, origin, spacing, scale, addend, negate, threshold}) {
    ASSERT_TRUE(slot.valid());
  }
  EXPECT_EQ(d.ParameterSlot(copy, "spacing"), spacing);
  EXPECT_NE(count, spacing);

  // The buffers of one program object. Separate ones keep the three programs from covering up each
  // other's results.
  struct Run {
    ComputeBufferId positions;
    ComputeBufferId values;
    ComputeBufferId counter;
  };
  auto runOf = [&](ComputeProgramId program) {
    Run run{d.CreateBuffer(3, 16), FloatBuffer({1.0f, 2.0f, 3.0f}), d.CreateBuffer(1, 4)};
    d.SetBuffer(program, kPlace, "positions", run.positions);
    // Its content is not checked. A kernel runs only when the buffers it uses are set, and 20
    // bytes is the least that an indirect-arguments buffer may have.
    d.SetBuffer(program, kPlace, "arguments", d.CreateBuffer(1, 20, ComputeBufferKind::IndirectArguments));
    d.SetBuffer(program, kAddAndCount, "values", run.values);
    d.SetBuffer(program, kAddAndCount, "counter", run.counter);
    return run;
  };
  // The order here matches that of the dispatches below, so the traced index names the program: 0
  // by name, 1 by slot, 2 the copy.
  const std::vector<Run> runs = {runOf(byName), runOf(bySlot), runOf(copy)};
  d.SetInt(byName, "count", 3);
  d.SetVector(byName, "origin", {1.0f, 2.0f, 3.0f, 0.0f});
  d.SetFloat(byName, "spacing", 0.5f);
  d.SetFloat(byName, "scale", 4.0f);
  d.SetFloat(byName, "addend", 0.25f);
  d.SetBool(byName, "negate", true);
  d.SetFloat(byName, "threshold", 1.5f);
  for (const ComputeProgramId program : {bySlot, copy}) {
    d.SetInt(program, count, 3);
    d.SetVector(program, origin, {1.0f, 2.0f, 3.0f, 0.0f});
    d.SetFloat(program, spacing, 0.5f);
    d.SetFloat(program, scale, 4.0f);
    d.SetFloat(program, addend, 0.25f);
    d.SetBool(program, negate, true);
    d.SetFloat(program, threshold, 1.5f);
  }
  for (const ComputeProgramId program : {byName, bySlot, copy}) {
    ASSERT_TRUE(d.Dispatch(program, kPlace, 1));
    ASSERT_TRUE(d.Dispatch(program, kAddAndCount, 1));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    // Point i lies at the origin plus i * 0.5 along x, with the scale as fourth number: (1, 2, 3,
    // 4), (1.5, 2, 3, 4), (2, 2, 3, 4).
    EXPECT_THAT(ReadBackAs<float>(runs[i].positions),
                ::testing::Pointwise(::testing::FloatNear(kTolerance),
                                     std::vector<float>{1, 2, 3, 4, 1.5f, 2, 3, 4, 2, 2, 3, 4}));
    // The addend is subtracted because "negate" is on: 1 - 0.25 = 0.75 and so on. Of the three
    // results 1.75 and 2.75 are over 1.5, which gives the count of 2.
    EXPECT_THAT(ReadBackAs<float>(runs[i].values),
                ::testing::Pointwise(::testing::FloatNear(kTolerance), std::vector<float>{0.75f, 1.75f, 2.75f}));
    EXPECT_THAT(ReadBackAs<std::uint32_t>(runs[i].counter), ::testing::ElementsAre(2u));
  }

  // An integer array by slot, set twice: the second (shorter) one is what runs.
  ComputeImageDescriptor cube;
  cube.dimension = ImageDimension::Image3D;
  cube.width = cube.height = cube.depth = 2;
  cube.format = ImageFormat::R32F;
  const ComputeImageId volume = d.CreateImage(cube);
  d.SetImage(bySlot, kFill3D, "volume", volume);
  for (const char* size : {"width", "height", "depth"}) d.SetInt(bySlot, d.ParameterSlot(bySlot, size), 2);
  const ComputeParameterSlot offsets = d.ParameterSlot(bySlot, "offsets");
  d.SetInts(bySlot, offsets, std::vector<int>{5, 6, 7});
  // Entries the shorter list does not give become zero and do not keep their old numbers. The
  // first voxel is then 1 + 0 + 0 = 1; with 6 and 7 left over it would be 1 + 60 + 700 = 761.
  d.SetInts(bySlot, offsets, std::vector<int>{1});
  ASSERT_TRUE(d.Dispatch(bySlot, kFill3D, 1, 1, 1));
  EXPECT_THAT(d.ReadImage(volume), ::testing::ElementsAre(1, 2, 11, 12, 101, 102, 111, 112));
}

// The slot counterpart of the bad calls by name: the empty slot, one out of range, one of another
// kind, and a good slot on an unknown program.
TEST_P(ComputeKernels, ABadSlotIsLoggedOncePerProgramAndChangesNothing) {
  ComputeDevice& d = device();
  const ComputeProgramId program = MakeTestProgram(d);
  const ComputeBufferId values = FloatBuffer({1.0f});
  d.SetBuffer(program, kAddAndCount, "values", values);
  d.SetBuffer(program, kAddAndCount, "counter", d.CreateBuffer(1, 4));
  d.SetInt(program, "count", 1);
  d.SetFloat(program, "addend", 1.0f);
  // A valid slot, used below for the wrong kind of value and for a program that does not exist.
  const ComputeParameterSlot addend = d.ParameterSlot(program, "addend");
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no such name", [&] { EXPECT_FALSE(d.ParameterSlot(program, "nope").valid()); }, "has no parameter \"nope\""},
      {"the empty slot", [&] { d.SetFloat(program, ComputeParameterSlot{}, 5.0f); }, "has no parameter slot -1"},
      {"a slot past the parameters", [&] { d.SetFloat(program, ComputeParameterSlot{999}, 5.0f); },
       "has no parameter slot 999"},
      {"a slot of another kind", [&] { d.SetInt(program, addend, 5); }, "\"addend\" is a float, not an integer"},
      {"a buffer's slot", [&] { d.SetFloat(program, d.ParameterSlot(program, "values"), 5.0f); },
       "\"values\" is a buffer, not a float"},
      {"an unknown program", [&] { d.SetFloat(9999, addend, 5.0f); }, "no compute program 9999"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Called twice under one capture: the second call must fail silently, which the count of one
    // error proves.
    c.call();
    c.call();
    EXPECT_TRUE(log.Contains(c.logged)) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what << ": once per program";
  }
  // 1 + 1 = 2; a 5 let through by one of the cases would give 6.
  ASSERT_TRUE(d.Dispatch(program, kAddAndCount, 1));
  EXPECT_THAT(ReadBackAs<float>(values), ::testing::ElementsAre(::testing::FloatNear(2.0f, kTolerance)))
      << "the addend set by name is still 1";
}

// A read-back released before it is done (a scene that ends with one in
// flight), then others asked for in turn as the dust counter's cycle does:
// each gives the buffer as it was at its own request, never an earlier
// one's bytes, and the device holds one at a time.
TEST_P(ComputeKernels, ReadBacksAskedForAgainAfterOneWasCancelledEachGiveTheirOwnCopy) {
  ComputeDevice& d = device();
  const ComputeBufferId values = FloatBuffer({1.0f, 2.0f});
  const ReadbackId cancelled = d.RequestReadback(values);
  // Fewer frames than a read-back needs may have passed here, so the release can meet a copy still
  // on its way. It must drop out of both counts at once.
  d.EndFrame();
  d.ReleaseReadback(cancelled);
  EXPECT_EQ(d.liveReadbackCount(), 0);
  EXPECT_EQ(d.pendingReadbacks(), 0);
  EXPECT_FALSE(d.ReadbackDone(cancelled));

  // Starts as the cancelled id, so the first round also checks that this one is neither handed out
  // again nor given data late.
  ReadbackId previous = cancelled;
  for (const float first : {10.0f, 20.0f, 30.0f}) {
    SCOPED_TRACE(first);
    // New numbers in each round: bytes left from an earlier request, such as 10 and 11 in the
    // round of 20, would be noticed.
    ASSERT_TRUE(d.SetBufferData<float>(values, std::vector<float>{first, first + 1.0f}));
    const ReadbackId readback = d.RequestReadback(values);
    ASSERT_NE(readback, 0u);
    EXPECT_NE(readback, previous) << "ids are never reused";
    // Written after the request: not in the copy.
    ASSERT_TRUE(d.SetBufferData<float>(values, std::vector<float>{-1.0f, -1.0f}));
    EXPECT_TRUE(d.ReadbackData(readback).empty());
    for (int frame = 0; frame < kReadbackFrames; ++frame) {
      d.WaitIdle();
      d.EndFrame();
    }
    ASSERT_TRUE(d.ReadbackDone(readback));
    std::vector<float> copied(2);
    ASSERT_EQ(d.ReadbackData(readback).size(), sizeof(float) * 2);
    std::memcpy(copied.data(), d.ReadbackData(readback).data(), sizeof(float) * 2);
    EXPECT_THAT(copied, ::testing::ElementsAre(first, first + 1.0f));
    // Live is not the same as pending: a finished read-back goes on counting until it is released,
    // so a caller that forgets to release keeps it held.
    EXPECT_EQ(d.liveReadbackCount(), 1);
    EXPECT_TRUE(d.ReadbackData(previous).empty()) << "a released read-back has no data";
    d.ReleaseReadback(readback);
    previous = readback;
  }
  EXPECT_EQ(d.liveReadbackCount(), 0);
}

TEST_P(ComputeKernels, ReleasedResourcesAreGoneForTheCaller) {
  const ComputeProgramId program = MakeTestProgram(device());
  // A stride of 28 is allowed, being a multiple of 4; it need not be a power of two or a multiple
  // of 16.
  const ComputeBufferId buffer = device().CreateBuffer(8, 28);
  EXPECT_EQ(device().BufferCount(buffer), 8);
  EXPECT_EQ(device().BufferStride(buffer), 28);
  ComputeImageDescriptor cube;
  cube.dimension = ImageDimension::Image3D;
  cube.width = cube.height = cube.depth = 4;
  cube.format = ImageFormat::R32F;
  const ComputeImageId image = device().CreateImage(cube);
  EXPECT_EQ(device().ImageDescriptor(image), cube);
  device().ReleaseBuffer(buffer);
  device().ReleaseImage(image);
  device().ReleaseProgram(program);
  EXPECT_FALSE(device().IsBufferValid(buffer));
  EXPECT_FALSE(device().IsImageValid(image));
  EXPECT_FALSE(device().IsProgramValid(program));
  // Asking about a released id is harmless and gives an empty answer: a count of 0 for the buffer,
  // no descriptor for the image.
  EXPECT_EQ(device().BufferCount(buffer), 0);
  EXPECT_EQ(device().ImageDescriptor(image), std::nullopt);
  // A new one of the same size is a new resource.
  const ComputeImageId again = device().CreateImage(cube);
  EXPECT_NE(again, image);
  EXPECT_TRUE(device().IsImageValid(again));
}

// BackendName supplies the suffix of each test's name, so a failure tells which back-end it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, ComputeKernels, kBackends, BackendName);

// The same input on both back-ends gives the same output.
TEST(ComputeBackendsAgree, OnTheTestKernels) {
  // Declared before the devices and therefore destroyed after them, as locals go in reverse order;
  // whatever a device needs from its maker is still there when it ends.
  ComputeBackends cpuSide;
  ComputeBackends glSide;
  std::string why;
  std::unique_ptr<ComputeDevice> cpu = cpuSide.Make(Backend::Cpu, &why);
  std::unique_ptr<ComputeDevice> gl = glSide.Make(Backend::Gl, &why);
  if (!gl) GTEST_SKIP() << why;
  std::vector<float> input(300);
  // The sine gives values between -10 and 10, on both sides of the threshold of 2, so the counter
  // has something to tell apart.
  for (size_t i = 0; i < input.size(); ++i) input[i] = std::sin(static_cast<float>(i) * 0.37f) * 10.0f;
  // Runs the same steps on either device and returns the 300 values with the count added at the
  // end, so that one comparison covers both results.
  auto run = [&](ComputeDevice& device) {
    const ComputeProgramId program = MakeTestProgram(device);
    const ComputeBufferId values = device.CreateBuffer(static_cast<int>(input.size()), 4);
    device.SetBufferData<float>(values, input);
    const ComputeBufferId counter = device.CreateBuffer(1, 4);
    device.SetBuffer(program, kAddAndCount, "values", values);
    device.SetBuffer(program, kAddAndCount, "counter", counter);
    device.SetInt(program, "count", 290);
    device.SetFloat(program, "addend", 0.3f);
    device.SetFloat(program, "threshold", 2.0f);
    // Five groups make 320 items for a count of 290 and a buffer of 300. The last ten values must
    // stay unchanged, and no item may write past the end.
    device.Dispatch(program, kAddAndCount, 5);
    const ReadbackId valuesBack = device.RequestReadback(values);
    const ReadbackId counterBack = device.RequestReadback(counter);
    for (int frame = 0; frame < kReadbackFrames; ++frame) {
      device.WaitIdle();
      device.EndFrame();
    }
    EXPECT_TRUE(device.ReadbackDone(valuesBack) && device.ReadbackDone(counterBack)) << device.name();
    std::vector<float> out(input.size());
    std::memcpy(out.data(), device.ReadbackData(valuesBack).data(), out.size() * sizeof(float));
    // At most 290 items can be counted, and a float holds such a number exactly.
    out.push_back(static_cast<float>(device.ReadbackUints(counterBack).at(0)));
    return out;
  };
  const std::vector<float> fromCpu = run(*cpu);
  const std::vector<float> fromGl = run(*gl);
  // Pointwise also fails when the two lists differ in length.
  EXPECT_THAT(fromGl, ::testing::Pointwise(::testing::FloatNear(1e-5f), fromCpu));
  gl.reset();
}

// The CPU device does not run the shader text: it needs a C++ function for each kernel, looked up
// under the program's name. Creation fails when one is absent, not the first dispatch.
TEST(CpuComputeDevice, AProgramWithoutTwinsIsRefused) {
  CpuComputeDevice device;
  RegisterTestProgramTwins();  // under another name: no twin for this one
  ComputeProgramSource source = TestProgramSource();
  // Same kernels and parameters as the registered program, so the name alone makes the difference.
  source.name = "NoTwins";
  LogCapture log;
  // 0 is the id that stands for no program.
  EXPECT_EQ(device.CreateProgram(source), 0u);
  EXPECT_TRUE(log.Contains("compute program \"NoTwins\" cannot run: kernel 0 (\"AddAndCount\") has no C++ twin"));
}

TEST(GlComputeDevice, AKernelThatDoesNotCompileIsRefusedWithTheCompilersWords) {
  std::string why;
  // A context has to exist before the device can be made or the compute check below can ask about
  // it. A machine without one skips the test and does not fail it.
  auto context = HeadlessGlContext::Create(&why);
  if (!context) GTEST_SKIP() << why;
  if (!GlComputeDevice::ContextHasCompute()) GTEST_SKIP() << "the GL ES context has no compute";
  auto device = GlComputeDevice::Create(&why);
  ASSERT_NE(device, nullptr) << why;
  std::string error;
  const auto source =
      ParseComputeProgram("Broken", "#pragma kernel Main 1 1 1\nvoid main() { undefinedCall(); }\n", &error);
  ASSERT_TRUE(source.has_value()) << error;
  LogCapture log;
  EXPECT_EQ(device->CreateProgram(*source), 0u);
  EXPECT_TRUE(log.Contains(
      "compute program \"Broken\" cannot run: gl: the Broken kernel Main compute shader does not compile"));
  // Ends the device while the context is still there, since GL objects can be deleted only with a
  // context current.
  device.reset();
}

TEST(GlComputeDevice, TheDocumentedExampleBuildsAndRuns) {
  std::string why;
  auto context = HeadlessGlContext::Create(&why);
  if (!context) GTEST_SKIP() << why;
  if (!GlComputeDevice::ContextHasCompute()) GTEST_SKIP() << "the GL ES context has no compute";
  auto device = GlComputeDevice::Create(&why);
  ASSERT_NE(device, nullptr) << why;
  ComputeProgramLibrary library(std::filesystem::path(FIRECREW_TEST_ASSETS) / ".." / "docs" / "examples");
  const auto drift = library.Find("drift");
  ASSERT_NE(drift, nullptr);
  const ComputeProgramId program = device->CreateProgram(*drift);
  ASSERT_NE(program, 0u);
  const ComputeBufferId points = device->CreateBuffer(3, 16);
  const ComputeBufferId positions = device->CreateBuffer(3, 16);
  // Both kernels work on the same two buffers, yet each needs its own setting of them.
  for (int kernel = 0; kernel < 2; ++kernel) {
    device->SetBuffer(program, kernel, "points", points);
    device->SetBuffer(program, kernel, "positions", positions);
  }
  device->SetInt(program, "numPoints", 3);
  device->SetFloat(program, "deltaTime", 0.5f);
  device->SetVector(program, "target", {2.0f, 4.0f, 0.0f, 0.0f});
  // "points" was created without data, so this kernel has to place the points before the next one
  // moves them. In the other order the move would be overwritten or start from nothing.
  ASSERT_TRUE(device->Dispatch(program, 0, 1));
  ASSERT_TRUE(device->Dispatch(program, 1, 1));
  const ReadbackId readback = device->RequestReadback(positions);
  device->WaitIdle();
  // Waiting once is enough here: nothing is queued after the read-back, so the frames only have to
  // be counted off.
  for (int frame = 0; frame < kReadbackFrames; ++frame) device->EndFrame();
  ASSERT_TRUE(device->ReadbackDone(readback));
  std::vector<Vec4> drawn(3);
  std::memcpy(drawn.data(), device->ReadbackData(readback).data(), sizeof(Vec4) * drawn.size());
  // Point 2 starts at (2, 0, 0) and goes half way to (2, 4, 0).
  EXPECT_EQ(drawn[2], (Vec4{2.0f, 2.0f, 0.0f, 0.1f}));
  device.reset();
}

}  // namespace
}  // namespace fc::testing
