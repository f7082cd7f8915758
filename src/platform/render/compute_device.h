#pragma once
// Compute on the render device: programs of numbered kernels, parameters
// by name, structured buffers, read-write images, dispatch by group counts,
// fences and asynchronous read-back. Two back-ends, one behaviour:
// GlComputeDevice runs the GLSL kernels on the GPU, CpuComputeDevice runs a
// registered C++ twin of each kernel (cpu/cpu_kernels.h) over the same
// group counts. Logic tests and `sim` without a GPU use the CPU one.
//
//   ComputeProgramId dust = device.CreateProgram(source);     // parsed program file
//   ComputeBufferId particles = device.CreateBuffer(n, 28);
//   device.SetBufferData<DustParticle>(particles, initial);
//   device.SetBuffer(dust, 1, "particles", particles);        // per kernel
//   device.SetFloat(dust, "deltaTime", dt);                   // per program
//   ComputeParameterSlot dt = device.ParameterSlot(dust, "deltaTime");
//   device.SetFloat(dust, dt, 1.0f / 60.0f);                  // the same, no name looked up
//   device.Dispatch(dust, 1, groups, 1, 1);                   // queued, never waited for
//   ReadbackId r = device.RequestReadback(counter);
//   ... later frames: if (device.ReadbackDone(r)) count = device.ReadbackUints(r)[0];
//   device.EndFrame();                                        // once per frame
//
// Rules both back-ends keep:
// - Ids are never 0 for a live resource; 0 means "none". Calls with an
//   unknown or released id, an unknown kernel index, or a parameter name
//   the program does not declare (or declares as another kind) are a logged
//   error and change nothing (a parameter name is reported once per
//   program); none crashes.
// - Parameters belong to the program object: a CopyProgram has its own.
//   Numbers are shared by all kernels; buffers and images are bound per
//   kernel. A number never set reads as 0. Setting a parameter a program
//   declares allocates nothing (a number is kept in its slot, an integer
//   array in the storage its slot already has when it fits). A kernel
//   whose code (or the shared part) refers to a buffer or image not set
//   for it does not run (logged once).
// - Work items past the caller's count are the kernel's to ignore: the
//   device runs whole groups.
// - A released buffer, image or program is gone for the caller at once,
//   and stays alive on the device until the work queued before the release
//   that uses it has run (a buffer released right after its dispatch still
//   gives that dispatch its data).
// - A read-back copies the buffer as the work queued before it leaves it.
//   It is never done in the frame it was asked for: the CPU device
//   completes it kReadbackFrames EndFrames later, the GL device at the same
//   frame or, if the GPU lags, once its fence has signalled after it.
//   Polling never waits. Its data stays until ReleaseReadback.
// - Fences follow the same timing as read-backs.
// - The game's frame loop calls EndFrame once per game frame, drawn or
//   not, so read-backs take the same frames with and without a GPU.
// - A read-back released makes room for the next one asked for: the cycle
//   of asking, polling and releasing allocates nothing once warm (the GL
//   device also keeps the copy buffers of finished read-backs for reuse).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/vec4.h"
#include "platform/render/compute_program.h"
#include "platform/render/render_texture.h"

namespace fc {

using ComputeProgramId = std::uint32_t;
using ComputeBufferId = std::uint32_t;
using ComputeImageId = std::uint32_t;
using ReadbackId = std::uint32_t;
using FenceId = std::uint64_t;

// EndFrames after which read-backs and fences are done (on the GPU, later
// only if its fence has not signalled by then).
inline constexpr int kReadbackFrames = 2;

// Indirect arguments hold draw arguments (IndexedIndirectArguments) and
// may be drawn from; structured buffers hold anything else.
enum class ComputeBufferKind { Structured, IndirectArguments };

enum class ImageDimension { Image2D, Image3D };
int ImageChannels(ImageFormat format);
enum class ImageWrap { Clamp, Repeat };

struct ComputeImageDescriptor {
  ImageDimension dimension = ImageDimension::Image2D;
  int width = 0;
  int height = 0;
  int depth = 1;  // Image3D only; 1 for 2D
  ImageFormat format = ImageFormat::RGBA32F;
  TextureFilter filter = TextureFilter::Bilinear;  // how samplers read it
  ImageWrap wrap = ImageWrap::Clamp;

  bool operator==(const ComputeImageDescriptor&) const = default;
};
// A positive size (depth 1 for 2D) within the device limit of texels.
bool ImageDescriptorIsUsable(const ComputeImageDescriptor& descriptor);

// The five unsigned integers of one indexed indirect draw, as
// glDrawElementsIndirect reads them (first instance must be 0 on GL ES).
struct IndexedIndirectArguments {
  std::uint32_t indexCount = 0;
  std::uint32_t instanceCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t baseVertex = 0;
  std::uint32_t firstInstance = 0;
};
static_assert(sizeof(IndexedIndirectArguments) == 20);

// A number parameter as set: SetInt, SetInts, SetFloat, SetBool, SetVector.
using ComputeNumber = std::variant<int, std::vector<int>, float, bool, Vec4>;

// A parameter's place among its program's declarations (its index in
// ComputeProgramSource::parameters), found once by name with
// ParameterSlot and then set without looking the name up each frame. A
// program and its copies share their slots; -1 is none.
struct ComputeParameterSlot {
  int index = -1;

  bool valid() const { return index >= 0; }
  bool operator==(const ComputeParameterSlot&) const = default;
};

struct ComputeStats {
  int dispatches = 0;          // in the last frame
  int readbacksCompleted = 0;  // over the device's life
};

class ComputeDevice {
 public:
  ComputeDevice();
  virtual ~ComputeDevice();
  ComputeDevice(const ComputeDevice&) = delete;
  ComputeDevice& operator=(const ComputeDevice&) = delete;

  virtual std::string name() const = 0;  // "cpu" or "gl"

  // Programs. 0 (logged) for a program the back-end cannot run (a kernel
  // that does not compile; on the CPU, no twin registered for the
  // program's name).
  ComputeProgramId CreateProgram(const ComputeProgramSource& source);
  // Another program object running the same kernels, with a copy of the
  // parameters set so far, set apart from the original's from now on.
  ComputeProgramId CopyProgram(ComputeProgramId program);
  void ReleaseProgram(ComputeProgramId program);
  bool IsProgramValid(ComputeProgramId program) const;
  int KernelCount(ComputeProgramId program) const;                          // 0 for an unknown one
  int FindKernel(ComputeProgramId program, std::string_view kernel) const;  // -1 if none
  // Nothing (logged) for an unknown program or kernel.
  std::optional<ThreadGroupSize> ThreadGroupSizes(ComputeProgramId program, int kernel) const;
  // The program's source as parsed (its name, kernels and parameters).
  const ComputeProgramSource* ProgramSource(ComputeProgramId program) const;

  // Parameters by name (see the rules above).
  void SetInt(ComputeProgramId program, std::string_view name, int value);
  void SetInts(ComputeProgramId program, std::string_view name, std::span<const int> values);
  void SetFloat(ComputeProgramId program, std::string_view name, float value);
  void SetBool(ComputeProgramId program, std::string_view name, bool value);
  void SetVector(ComputeProgramId program, std::string_view name, Vec4 value);
  // The slot of a parameter the program declares; none (logged once, as a
  // set by that name is) for an unknown program or name.
  ComputeParameterSlot ParameterSlot(ComputeProgramId program, std::string_view name);
  // Parameters by slot: the same as by the slot's name. A slot the
  // program does not have, or of another kind, is logged once per program
  // and slot and changes nothing.
  void SetInt(ComputeProgramId program, ComputeParameterSlot slot, int value);
  void SetInts(ComputeProgramId program, ComputeParameterSlot slot, std::span<const int> values);
  void SetFloat(ComputeProgramId program, ComputeParameterSlot slot, float value);
  void SetBool(ComputeProgramId program, ComputeParameterSlot slot, bool value);
  void SetVector(ComputeProgramId program, ComputeParameterSlot slot, Vec4 value);
  void SetBuffer(ComputeProgramId program, int kernel, std::string_view name, ComputeBufferId buffer);
  void SetImage(ComputeProgramId program, int kernel, std::string_view name, ComputeImageId image);

  // Buffers of count elements of stride bytes (a positive multiple of 4),
  // zero-filled. 0 (logged) for a size it cannot make.
  ComputeBufferId CreateBuffer(int count, int stride, ComputeBufferKind kind = ComputeBufferKind::Structured);
  // Replaces elements from firstElement on with the bytes (a whole number
  // of elements that fits). False (logged) otherwise.
  bool SetBufferBytes(ComputeBufferId buffer, std::span<const std::byte> bytes, int firstElement = 0);
  template <typename T>
  bool SetBufferData(ComputeBufferId buffer, std::span<const T> data, int firstElement = 0) {
    return SetBufferBytes(buffer, std::as_bytes(data), firstElement);
  }
  // Queues a copy of all of source's bytes into the start of target, after
  // the work queued before it. False (logged) for an unknown buffer or a
  // target with fewer bytes.
  bool CopyBuffer(ComputeBufferId source, ComputeBufferId target);
  void ReleaseBuffer(ComputeBufferId buffer);
  bool IsBufferValid(ComputeBufferId buffer) const;
  int BufferCount(ComputeBufferId buffer) const;  // 0 for an unknown one
  int BufferStride(ComputeBufferId buffer) const;
  ComputeBufferKind BufferKind(ComputeBufferId buffer) const;

  // Images, zero-filled. 0 (logged) for a descriptor it cannot make.
  ComputeImageId CreateImage(const ComputeImageDescriptor& descriptor);
  // Every texel's channels in order (x fastest, then y, then z), as floats;
  // RGBA8 takes 0..1. False (logged) for the wrong length.
  bool WriteImage(ComputeImageId image, std::span<const float> texels);
  // The texels as WriteImage takes them, after the work queued so far.
  // Waits for the GPU: for tests and tools, never in a frame.
  std::vector<float> ReadImage(ComputeImageId image);
  void ReleaseImage(ComputeImageId image);
  bool IsImageValid(ComputeImageId image) const;
  // The image's descriptor; nothing for an unknown one.
  std::optional<ComputeImageDescriptor> ImageDescriptor(ComputeImageId image) const;

  // Queues kernel `kernel` of the program over groups x * y * z groups of
  // its thread-group size, with the parameters set now. Counts of 0 run
  // nothing; negative counts, counts over 65535, an unknown program or
  // kernel are logged and run nothing. False when nothing was queued.
  bool Dispatch(ComputeProgramId program, int kernel, int groupsX, int groupsY = 1, int groupsZ = 1);

  FenceId InsertFence();
  // Whether the work queued before the fence has run; never waits.
  bool FenceDone(FenceId fence);

  // Asks for a copy of the whole buffer. 0 (logged) for an unknown buffer.
  ReadbackId RequestReadback(ComputeBufferId buffer);
  // Polls without waiting; false for an unknown request.
  bool ReadbackDone(ReadbackId readback);
  // The copied bytes once done; empty before.
  std::span<const std::byte> ReadbackData(ReadbackId readback) const;
  std::vector<std::uint32_t> ReadbackUints(ReadbackId readback) const;
  void ReleaseReadback(ReadbackId readback);
  int pendingReadbacks() const;

  // What the caller holds on the device (created and not yet released):
  // a scene that has gone should leave these as they were before it.
  int liveProgramCount() const { return static_cast<int>(programs_.size()); }
  int liveBufferCount() const { return static_cast<int>(buffers_.size()); }
  int liveImageCount() const { return static_cast<int>(images_.size()); }
  int liveReadbackCount() const;

  // Waits until the work queued so far has run: for tests and tools,
  // never in a frame. Read-backs still keep their frames of latency.
  void WaitIdle() { WaitForQueuedWork(); }

  // The end of a frame's compute work: the frame count read-backs wait on
  // moves on, finished work lets released resources go.
  void EndFrame();
  const ComputeStats& stats() const { return stats_; }

 protected:
  // What a back-end sees of a program object at dispatch. Parameters are
  // kept by slot (their index in source->parameters).
  struct ProgramState {
    std::shared_ptr<const ComputeProgramSource> source;
    std::uint32_t backendProgram = 0;                   // the back-end's kernels, shared by copies
    std::vector<std::optional<ComputeNumber>> numbers;  // by slot; nothing for one never set
    std::vector<std::uint32_t> bound;                   // the buffer or image of (kernel, slot), 0 for none

    // The slot of a declared parameter, -1 for none.
    int Slot(std::string_view name) const;
    const ComputeNumber* Number(int slot) const;
    std::uint32_t Bound(int kernel, int slot) const;
    std::uint32_t& BoundAt(int kernel, int slot);
  };
  struct BufferInfo {
    int count = 0;
    int stride = 0;
    ComputeBufferKind kind = ComputeBufferKind::Structured;
  };

  const ProgramState* FindProgram(ComputeProgramId program) const;
  const BufferInfo* FindBuffer(ComputeBufferId buffer) const;
  std::uint64_t framesEnded() const { return framesEnded_; }

  // Back-end hooks, called with validated arguments. Ids are the device's;
  // the back-end keeps its own objects under them.
  // Builds the kernels; 0 (with one line in *error) when it cannot.
  virtual std::uint32_t BuildProgram(const ComputeProgramSource& source, std::string* error) = 0;
  // A program object and its copies are gone; the last one lets the kernels go.
  virtual void DropProgram(std::uint32_t backendProgram) = 0;
  virtual void MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) = 0;
  virtual void WriteBuffer(ComputeBufferId buffer, std::size_t byteOffset, std::span<const std::byte> bytes) = 0;
  virtual void CopyBufferBytes(ComputeBufferId source, ComputeBufferId target, std::size_t bytes) = 0;
  virtual void DropBuffer(ComputeBufferId buffer) = 0;  // keeps it while queued work uses it
  virtual void MakeImage(ComputeImageId image, const ComputeImageDescriptor& descriptor) = 0;
  virtual void WriteImageTexels(ComputeImageId image, std::span<const float> texels) = 0;
  virtual std::vector<float> ReadImageTexels(ComputeImageId image) = 0;
  virtual void DropImage(ComputeImageId image) = 0;
  virtual void RunDispatch(const ProgramState& program, int kernel, std::array<int, 3> groups) = 0;
  virtual void StartFence(FenceId fence) = 0;
  virtual bool FenceSignalled(FenceId fence) = 0;
  // Starts the copy of the buffer; a back-end that copies at once (the
  // CPU) may put it into data, which the read-back keeps from then on
  // (storage of an earlier read-back, so filling it reuses its bytes).
  virtual void StartReadback(ReadbackId readback, ComputeBufferId buffer, std::vector<std::byte>& data) = 0;
  // Whether the copy has arrived (polled, never waited for); once it has,
  // data holds its bytes.
  virtual bool PollReadback(ReadbackId readback, std::vector<std::byte>& data) = 0;
  virtual void DropReadback(ReadbackId readback) = 0;
  virtual void FrameEnded() = 0;
  virtual void WaitForQueuedWork() = 0;

 private:
  // A read-back's record; one whose id is 0 is free, its storage kept for
  // the next request.
  struct Readback {
    ReadbackId id = 0;
    bool done = false;
    std::uint64_t requestedAt = 0;  // framesEnded_ at the request
    std::vector<std::byte> data;
  };
  // The program and the parameter's slot to set; null when the program,
  // the name or the kind is wrong (logged once).
  struct SlotToSet {
    ProgramState* state = nullptr;
    int slot = -1;
  };

  SlotToSet FindSlotToSet(ComputeProgramId program, std::string_view name, ComputeParameterKind kind);
  SlotToSet FindSlotToSet(ComputeProgramId program, ComputeParameterSlot slot, ComputeParameterKind kind);
  SlotToSet CheckSlotKind(ComputeProgramId program, ProgramState& state, int slot, ComputeParameterKind kind);
  Readback* FindReadback(ReadbackId readback);
  const Readback* FindReadback(ReadbackId readback) const;
  void ReportOnce(ComputeProgramId program, std::string_view name, const std::string& line);
  void ReleaseProgramState(ProgramState& state);

  std::map<ComputeProgramId, ProgramState> programs_;
  std::map<std::uint32_t, int> backendProgramUsers_;
  std::map<ComputeBufferId, BufferInfo> buffers_;
  std::map<ComputeImageId, ComputeImageDescriptor> images_;
  std::vector<Readback> readbacks_;  // few at a time: looked up in order
  std::set<std::pair<ComputeProgramId, std::string>> reported_;
  std::uint32_t nextId_ = 1;  // one sequence for every kind: an id is never reused
  FenceId nextFence_ = 1;
  std::map<FenceId, std::uint64_t> fenceFrames_;  // fence -> framesEnded_ at its insertion
  std::uint64_t framesEnded_ = 0;
  int dispatchesThisFrame_ = 0;
  ComputeStats stats_;
};

}  // namespace fc
