#pragma once
// The compute device without a GPU: each dispatch runs the registered C++
// twin of its kernel (cpu_kernels.h) at once, on the calling thread, over
// the same group counts as the GPU would. Buffers and images are plain
// memory. Read-backs and fences are done kReadbackFrames EndFrames after
// they were asked for, so callers poll as they do on the GPU; the copy is
// made at the request.
//
//   CpuComputeDevice device;
//   ComputeProgramId program = device.CreateProgram(source);  // 0 unless every kernel has a twin

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/compute_device.h"
#include "platform/render/cpu/cpu_kernels.h"

namespace fc {

class CpuComputeDevice : public ComputeDevice {
 public:
  CpuComputeDevice() = default;
  ~CpuComputeDevice() override;

  std::string name() const override { return "cpu"; }

  // The bytes of a live buffer as the work so far left them (the CPU has
  // no queue to wait for); empty for an unknown one. For the null render
  // device and tests.
  std::span<const std::byte> BufferContents(ComputeBufferId buffer) const;

 protected:
  std::uint32_t BuildProgram(const ComputeProgramSource& source, std::string* error) override;
  void DropProgram(std::uint32_t backendProgram) override;
  void MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) override;
  void WriteBuffer(ComputeBufferId buffer, std::size_t byteOffset, std::span<const std::byte> bytes) override;
  void CopyBufferBytes(ComputeBufferId source, ComputeBufferId target, std::size_t bytes) override;
  void DropBuffer(ComputeBufferId buffer) override;
  void MakeImage(ComputeImageId image, const ComputeImageDescriptor& descriptor) override;
  void WriteImageTexels(ComputeImageId image, std::span<const float> texels) override;
  std::vector<float> ReadImageTexels(ComputeImageId image) override;
  void DropImage(ComputeImageId image) override;
  void RunDispatch(const ProgramState& program, int kernel, std::array<int, 3> groups) override;
  void StartFence(FenceId fence) override;
  bool FenceSignalled(FenceId fence) override;
  void StartReadback(ReadbackId readback, ComputeBufferId buffer, std::vector<std::byte>& data) override;
  bool PollReadback(ReadbackId readback, std::vector<std::byte>& data) override;
  void DropReadback(ReadbackId readback) override;
  void FrameEnded() override {}
  void WaitForQueuedWork() override {}

 private:
  struct Program {
    std::vector<CpuKernel> kernels;  // by index
  };

  std::map<std::uint32_t, Program> programs_;
  std::uint32_t nextProgram_ = 1;
  std::map<ComputeBufferId, std::vector<std::byte>> buffers_;
  std::map<ComputeImageId, std::unique_ptr<CpuImage>> images_;
  // What a dispatch binds, filled anew for each one (kept, so that a warm
  // dispatch allocates nothing).
  std::vector<CpuDispatch::BufferView> bufferViews_;
  std::vector<CpuDispatch::ImageView> imageViews_;
};

}  // namespace fc
