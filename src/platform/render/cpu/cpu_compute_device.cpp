/*
 * Runs compute work by calling registered C++ functions over plain memory. BuildProgram copies the
 * twins of a program's kernels into a table under a new id, and RunDispatch later gathers what is
 * bound to one kernel into views, wraps them in a CpuDispatch and calls the twin, returning once
 * the work is done. Buffers and images sit in maps by id, so writes, copies and read-backs need
 * the matching Make call first: at() throws for an id the map lacks. The fence and read-back polls
 * have nothing to wait for and answer true at once.
 */
#include "platform/render/cpu/cpu_compute_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace fc {

CpuComputeDevice::~CpuComputeDevice() = default;

std::span<const std::byte> CpuComputeDevice::BufferContents(ComputeBufferId buffer) const {
  // The span points into the stored vector, so it must not be used after DropBuffer.
  const auto found = buffers_.find(buffer);
  if (found == buffers_.end()) return {};
  return found->second;
}

std::uint32_t CpuComputeDevice::BuildProgram(const ComputeProgramSource& source, std::string* error) {
  Program program;
  for (size_t i = 0; i < source.kernels.size(); ++i) {
    // Twins are matched by position in source.kernels, not by kernel name. The first one lacking
    // fails the whole program before an id is taken; error must not be null, as the message is
    // written without a check.
    const CpuKernel* twin = FindCpuKernel(source.name, static_cast<int>(i));
    if (!twin) {
      *error = "kernel ";
      *error += FormatInt(static_cast<long long>(i));
      *error += " (\"" + OneLineText(source.kernels[i].name) + "\") has no C++ twin registered";
      return 0;
    }
    // A copy, so registering another twin later leaves programs already built unchanged.
    program.kernels.push_back(*twin);
  }
  // Ids start at 1, which keeps 0 free to mean failure.
  const std::uint32_t id = nextProgram_++;
  programs_.emplace(id, std::move(program));
  return id;
}

void CpuComputeDevice::DropProgram(std::uint32_t backendProgram) { programs_.erase(backendProgram); }

void CpuComputeDevice::MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) {
  // The bytes start as zero. Both factors are widened before multiplying, so the product is not
  // limited to the range of int.
  buffers_.emplace(buffer, std::vector<std::byte>(static_cast<size_t>(info.count) * static_cast<size_t>(info.stride)));
}

void CpuComputeDevice::WriteBuffer(ComputeBufferId buffer, std::size_t byteOffset, std::span<const std::byte> bytes) {
  // The written range must lie inside the buffer, as memcpy checks nothing.
  std::memcpy(buffers_.at(buffer).data() + byteOffset, bytes.data(), bytes.size());
}

void CpuComputeDevice::CopyBufferBytes(ComputeBufferId source, ComputeBufferId target, std::size_t bytes) {
  // Source and target must be different buffers, because memcpy does not allow overlap.
  std::memcpy(buffers_.at(target).data(), buffers_.at(source).data(), bytes);
}

// Work runs at its dispatch, so nothing queued can still need the buffer.
void CpuComputeDevice::DropBuffer(ComputeBufferId buffer) { buffers_.erase(buffer); }

void CpuComputeDevice::MakeImage(ComputeImageId image, const ComputeImageDescriptor& descriptor) {
  images_.emplace(image, std::make_unique<CpuImage>(descriptor));
}

void CpuComputeDevice::WriteImageTexels(ComputeImageId image, std::span<const float> texels) {
  CpuImage& target = *images_.at(image);
  if (target.descriptor().format != ImageFormat::RGBA8) {
    // Other formats take the floats unchanged, in the image's own layout; texels must not hold
    // more values than the image does.
    std::copy(texels.begin(), texels.end(), target.texels().begin());
    return;
  }
  // Through Store, so that the 8-bit steps apply as on the GPU.
  const ComputeImageDescriptor& d = target.descriptor();
  size_t at = 0;
  for (int z = 0; z < d.depth; ++z) {
    for (int y = 0; y < d.height; ++y) {
      for (int x = 0; x < d.width; ++x, at += 4) {
        target.Store(x, y, z, {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]});
      }
    }
  }
}

std::vector<float> CpuComputeDevice::ReadImageTexels(ComputeImageId image) {
  const std::span<const float> texels = std::as_const(*images_.at(image)).texels();
  return {texels.begin(), texels.end()};
}

void CpuComputeDevice::DropImage(ComputeImageId image) { images_.erase(image); }

void CpuComputeDevice::RunDispatch(const ProgramState& program, int kernel, std::array<int, 3> groups) {
  bufferViews_.clear();
  imageViews_.clear();
  const std::vector<ComputeParameter>& parameters = program.source->parameters;
  for (size_t slot = 0; slot < parameters.size(); ++slot) {
    // A slot is the parameter's index in the program's list; 0 means that nothing is bound there.
    const std::uint32_t bound = program.Bound(kernel, static_cast<int>(slot));
    if (bound == 0) continue;
    const std::string_view name = parameters[slot].name;
    if (parameters[slot].kind == ComputeParameterKind::Buffer) {
      const auto found = buffers_.find(bound);
      // An id whose buffer is gone adds no view, so the twin gets an empty span for that name.
      if (found != buffers_.end()) bufferViews_.push_back({name, found->second, BufferStride(bound)});
    } else if (const auto found = images_.find(bound); found != images_.end()) {
      imageViews_.push_back({name, found->second.get()});
    }
  }
  const ThreadGroupSize size = program.source->kernels[static_cast<size_t>(kernel)].groupSize;
  // The dispatch only borrows the views, numbers and source, so a twin must not keep it or its
  // spans after returning.
  CpuDispatch dispatch(*program.source, program.numbers, bufferViews_, imageViews_, size, groups);
  programs_.at(program.backendProgram).kernels[static_cast<size_t>(kernel)](dispatch);
}

void CpuComputeDevice::StartFence(FenceId /*fence*/) {}

bool CpuComputeDevice::FenceSignalled(FenceId /*fence*/) { return true; }

// The CPU has no queue: the copy is the buffer as it is now.
void CpuComputeDevice::StartReadback(ReadbackId /*readback*/, ComputeBufferId buffer, std::vector<std::byte>& data) {
  const std::vector<std::byte>& bytes = buffers_.at(buffer);
  data.assign(bytes.begin(), bytes.end());
}

bool CpuComputeDevice::PollReadback(ReadbackId /*readback*/, std::vector<std::byte>& /*data*/) { return true; }

void CpuComputeDevice::DropReadback(ReadbackId /*readback*/) {}

}  // namespace fc
