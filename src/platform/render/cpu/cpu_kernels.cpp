/*
 * Gives C++ kernels what a shader would see: images with load, store and filtered sampling,
 * parameters looked up by name, and a process-wide table of twins keyed by program name and kernel
 * index. A CpuDispatch owns no data; its getters search the views and number slots it was given
 * and fall back to zero, an empty span or null when a name does not match. All image access ends
 * in one flat float array, with x fastest, then y, then z, and a texel's channels side by side.
 */
#include "platform/render/cpu/cpu_kernels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace fc {

namespace {

// The map is built on the first call, so a registration made while another file's statics are
// being initialised still finds it ready.
std::map<std::pair<std::string, int>, CpuKernel, std::less<>>& Registry() {
  static std::map<std::pair<std::string, int>, CpuKernel, std::less<>> registry;
  return registry;
}

// An 8-bit channel as the GPU stores it: clamped, rounded to 1/255 steps.
float Quantised8(float value) { return std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f; }

int Wrapped(int i, int size, ImageWrap wrap) {
  // The remainder of a negative number is negative in C++, hence the second step: for size 4, -1
  // gives -1, then 3, and 3 stays; 5 gives 1, then 5, then 1.
  if (wrap == ImageWrap::Repeat) return ((i % size) + size) % size;
  return std::clamp(i, 0, size - 1);
}

Vec4 Mix(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

// The size of texels_ uses channels_, so channels_ must stay declared before texels_ in the class:
// members are initialised in declaration order.
CpuImage::CpuImage(const ComputeImageDescriptor& descriptor)
    : descriptor_(descriptor),
      channels_(ImageChannels(descriptor.format)),
      texels_(static_cast<size_t>(descriptor.width) * static_cast<size_t>(descriptor.height) *
                  static_cast<size_t>(descriptor.depth) * static_cast<size_t>(channels_),
              0.0f) {}

Vec4 CpuImage::Texel(int x, int y, int z) const {
  // Row-major index: in a 4 by 2 image with 4 channels, texel (1, 1, 0) is number (0 * 2 + 1) * 4
  // + 1 = 5 and starts at float 20. The coordinates must already be in range; Load checks them and
  // Sample wraps them.
  const size_t at = ((static_cast<size_t>(z) * static_cast<size_t>(descriptor_.height) + static_cast<size_t>(y)) *
                         static_cast<size_t>(descriptor_.width) +
                     static_cast<size_t>(x)) *
                    static_cast<size_t>(channels_);
  if (channels_ == 1) return {texels_[at], 0.0f, 0.0f, 1.0f};
  return {texels_[at], texels_[at + 1], texels_[at + 2], texels_[at + 3]};
}

Vec4 CpuImage::Load(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= descriptor_.width || y >= descriptor_.height || z >= descriptor_.depth) {
    return {};
  }
  return Texel(x, y, z);
}

void CpuImage::Store(int x, int y, int z, Vec4 value) {
  if (x < 0 || y < 0 || z < 0 || x >= descriptor_.width || y >= descriptor_.height || z >= descriptor_.depth) return;
  // Must stay the same formula as in Texel, or stored texels would be read back from another
  // place.
  const size_t at = ((static_cast<size_t>(z) * static_cast<size_t>(descriptor_.height) + static_cast<size_t>(y)) *
                         static_cast<size_t>(descriptor_.width) +
                     static_cast<size_t>(x)) *
                    static_cast<size_t>(channels_);
  // One-channel images keep only x, without rounding.
  if (channels_ == 1) {
    texels_[at] = value.x;
    return;
  }
  // Rounding happens at the store, so later reads see the stepped value: 0.5 becomes 127.5, rounds
  // to 128 and is kept as 128/255, about 0.502.
  const bool eightBit = descriptor_.format == ImageFormat::RGBA8;
  const float channels[4] = {value.x, value.y, value.z, value.w};
  for (size_t c = 0; c < 4; ++c) texels_[at + c] = eightBit ? Quantised8(channels[c]) : channels[c];
}

Vec4 CpuImage::Sample(float u, float v, float w) const {
  const ComputeImageDescriptor& d = descriptor_;
  const bool volume = d.dimension == ImageDimension::Image3D;
  const float fx = u * static_cast<float>(d.width);
  const float fy = v * static_cast<float>(d.height);
  // For a flat image w is ignored, and 0.5 makes the layer come out as 0.
  const float fz = volume ? w * static_cast<float>(d.depth) : 0.5f;
  auto at = [&](int x, int y, int z) {
    return Texel(Wrapped(x, d.width, d.wrap), Wrapped(y, d.height, d.wrap), volume ? Wrapped(z, d.depth, d.wrap) : 0);
  };
  if (d.filter == TextureFilter::Point) {
    // Floor picks the texel that contains the point: with width 4, u = 0.3 gives 1.2 and so texel
    // 1.
    return at(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)), static_cast<int>(std::floor(fz)));
  }
  // Linear: between the centres of the texels around the point.
  const float gx = fx - 0.5f;
  // Texel i has its centre at i + 0.5, so the half is taken off to count from centres. With width
  // 4, u = 0.5 gives 2.0, then 1.5: texels 1 and 2 in equal parts.
  const float gy = fy - 0.5f;
  const float gz = fz - 0.5f;
  // Floor, not a plain cast, which would round towards zero: at u = 0 the position is -0.5, so x0
  // is -1 and tx 0.5. Under Repeat that blends the last texel with the first; otherwise both clamp
  // to texel 0.
  const int x0 = static_cast<int>(std::floor(gx));
  const int y0 = static_cast<int>(std::floor(gy));
  const int z0 = static_cast<int>(std::floor(gz));
  const float tx = gx - static_cast<float>(x0);
  const float ty = gy - static_cast<float>(y0);
  const float tz = gz - static_cast<float>(z0);
  auto plane = [&](int z) {
    return Mix(Mix(at(x0, y0, z), at(x0 + 1, y0, z), tx), Mix(at(x0, y0 + 1, z), at(x0 + 1, y0 + 1, z), tx), ty);
  };
  // A flat image needs four texels; a volume blends two such planes, eight texels in all.
  if (!volume) return plane(0);
  return Mix(plane(z0), plane(z0 + 1), tz);
}

CpuDispatch::CpuDispatch(const ComputeProgramSource& source, std::span<const std::optional<ComputeNumber>> numbers,
                         std::span<const BufferView> buffers, std::span<const ImageView> images,
                         ThreadGroupSize groupSize, std::array<int, 3> groups)
    : source_(source), numbers_(numbers), buffers_(buffers), images_(images), groupSize_(groupSize), groups_(groups) {}

const ComputeNumber* CpuDispatch::Number(std::string_view name) const {
  const ComputeParameter* parameter = source_.FindParameter(name);
  if (parameter == nullptr) return nullptr;
  // FindParameter's result is used as a pointer into source_.parameters, so its distance from the
  // start is the slot. Numbers may hold fewer slots than there are parameters, hence the range
  // check.
  const auto slot = static_cast<size_t>(parameter - source_.parameters.data());
  return slot < numbers_.size() && numbers_[slot] ? &*numbers_[slot] : nullptr;
}

namespace {

template <typename T>
T NumberOr(const ComputeNumber* number, T otherwise) {
  // The held type must match exactly and nothing is converted: asking Int for a parameter set as a
  // float gives 0.
  const T* value = number ? std::get_if<T>(number) : nullptr;
  return value ? *value : otherwise;
}

}  // namespace

int CpuDispatch::Int(std::string_view name) const { return NumberOr(Number(name), 0); }

std::span<const int> CpuDispatch::Ints(std::string_view name) const {
  const ComputeNumber* number = Number(name);
  // The span refers to the vector held in the slot, so it is valid only as long as that value is
  // unchanged.
  const auto* values = number ? std::get_if<std::vector<int>>(number) : nullptr;
  return values ? std::span<const int>(*values) : std::span<const int>();
}

float CpuDispatch::Float(std::string_view name) const { return NumberOr(Number(name), 0.0f); }

bool CpuDispatch::Bool(std::string_view name) const { return NumberOr(Number(name), false); }

Vec4 CpuDispatch::Vector(std::string_view name) const { return NumberOr(Number(name), Vec4{}); }

std::span<std::byte> CpuDispatch::BufferBytes(std::string_view name, std::size_t elementSize) const {
  const auto found =
      std::find_if(buffers_.begin(), buffers_.end(), [name](const BufferView& view) { return view.name == name; });
  if (found == buffers_.end()) return {};
  // Without this check Buffer<T> would cast the bytes to elements of the wrong size and every
  // index after the first would be off.
  if (static_cast<std::size_t>(found->stride) != elementSize) {
    LogError("compute buffer \"" + OneLineText(name) + "\" has elements of " + FormatInt(found->stride) +
             " bytes, not " + FormatInt(static_cast<long long>(elementSize)));
    return {};
  }
  return found->bytes;
}

CpuImage* CpuDispatch::Image(std::string_view name) const {
  const auto found =
      std::find_if(images_.begin(), images_.end(), [name](const ImageView& view) { return view.name == name; });
  return found == images_.end() ? nullptr : found->image;
}

void RegisterCpuKernel(std::string program, int kernel, CpuKernel twin) {
  Registry().insert_or_assign({std::move(program), kernel}, std::move(twin));
}

// The pointer leads into the registry. Map nodes do not move, so it survives later registrations,
// but registering the same key again changes the function behind it.
const CpuKernel* FindCpuKernel(std::string_view program, int kernel) {
  const auto& registry = Registry();
  const auto found = registry.find(std::pair<std::string, int>(std::string(program), kernel));
  return found == registry.end() ? nullptr : &found->second;
}

}  // namespace fc
