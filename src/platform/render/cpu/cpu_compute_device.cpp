#include "platform/render/cpu/cpu_compute_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace fc {

CpuComputeDevice::~CpuComputeDevice() = default;

std::span<const std::byte> CpuComputeDevice::BufferContents(ComputeBufferId buffer) const {
  const auto found = buffers_.find(buffer);
  if (found == buffers_.end()) return {};
  return found->second;
}

std::uint32_t CpuComputeDevice::BuildProgram(const ComputeProgramSource& source, std::string* error) {
  Program program;
  for (size_t i = 0; i < source.kernels.size(); ++i) {
    const CpuKernel* twin = FindCpuKernel(source.name, static_cast<int>(i));
    if (!twin) {
      *error = "kernel ";
      *error += FormatInt(static_cast<long long>(i));
      *error += " (\"" + OneLineText(source.kernels[i].name) + "\") has no C++ twin registered";
      return 0;
    }
    program.kernels.push_back(*twin);
  }
  const std::uint32_t id = nextProgram_++;
  programs_.emplace(id, std::move(program));
  return id;
}

void CpuComputeDevice::DropProgram(std::uint32_t backendProgram) { programs_.erase(backendProgram); }

void CpuComputeDevice::MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) {
  buffers_.emplace(buffer, std::vector<std::byte>(static_cast<size_t>(info.count) * static_cast<size_t>(info.stride)));
}

void CpuComputeDevice::WriteBuffer(ComputeBufferId buffer, std::size_t byteOffset, std::span<const std::byte> bytes) {
  std::memcpy(buffers_.at(buffer).data() + byteOffset, bytes.data(), bytes.size());
}

void CpuComputeDevice::CopyBufferBytes(ComputeBufferId source, ComputeBufferId target, std::size_t bytes) {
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
  CpuDispatch::BufferViews buffers;
  for (const auto& [binding, buffer] : program.buffers) {
    if (binding.first != kernel) continue;
    const auto found = buffers_.find(buffer);
    if (found == buffers_.end()) continue;
    buffers.emplace(binding.second, std::make_pair(std::span<std::byte>(found->second), BufferStride(buffer)));
  }
  CpuDispatch::ImageViews images;
  for (const auto& [binding, image] : program.images) {
    if (binding.first != kernel) continue;
    const auto found = images_.find(image);
    if (found != images_.end()) images.emplace(binding.second, found->second.get());
  }
  const ThreadGroupSize size = program.source->kernels[static_cast<size_t>(kernel)].groupSize;
  CpuDispatch dispatch(program.numbers, std::move(buffers), std::move(images), size, groups);
  programs_.at(program.backendProgram).kernels[static_cast<size_t>(kernel)](dispatch);
}

void CpuComputeDevice::StartFence(FenceId /*fence*/) {}

bool CpuComputeDevice::FenceSignalled(FenceId /*fence*/) { return true; }

void CpuComputeDevice::StartReadback(ReadbackId readback, ComputeBufferId buffer) {
  readbacks_.emplace(readback, buffers_.at(buffer));
}

std::optional<std::vector<std::byte>> CpuComputeDevice::PollReadback(ReadbackId readback) {
  const auto found = readbacks_.find(readback);
  if (found == readbacks_.end()) return std::nullopt;
  std::vector<std::byte> data = std::move(found->second);
  readbacks_.erase(found);
  return data;
}

void CpuComputeDevice::DropReadback(ReadbackId readback) { readbacks_.erase(readback); }

}  // namespace fc
