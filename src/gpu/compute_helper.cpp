/*
 * Implements the toolkit in two layers. The lower one manages slots the caller owns, keeping a
 * buffer or texture that already fits and replacing one that doesn't, and turns work items into
 * thread groups. The upper one runs the utility programs: each operation checks its textures with
 * UsableTexture, gets its program through LoadComputeShader, which caches the id in the context,
 * then sets parameters and bindings and dispatches. A failed check or load returns before anything
 * is bound or queued.
 */
#include "gpu/compute_helper.h"

#include <climits>
#include <cmath>

namespace fc {

namespace {

// The description of the texture in the slot when it is on the device and
// is 2D (or a volume) of the format the utility programs take; reported and
// nothing otherwise.
std::optional<ComputeImageDescriptor> UsableTexture(ComputeDevice& device, const ComputeTexture& texture,
                                                    ImageDimension dimension, ImageFormat format,
                                                    std::string_view operation) {
  // An empty descriptor means the device does not know the image. It is tested before the fields
  // are read, and again below to choose which of the two messages is logged.
  std::optional<ComputeImageDescriptor> descriptor = device.ImageDescriptor(texture.image);
  if (descriptor && descriptor->dimension == dimension && descriptor->format == format) return descriptor;
  std::string line(operation);
  line += ": texture \"";
  line += OneLineText(texture.name);
  if (!descriptor) {
    line += "\" is not on the device";
  } else {
    line += dimension == ImageDimension::Image2D ? "\" is not a 2D texture of four 32-bit floats"
                                                 : "\" is not a volume of 32-bit floats";
  }
  LogError(line);
  return std::nullopt;
}

}  // namespace

// Count and stride must both match for the buffer to be kept. A slot holding 100 elements of 16
// bytes is left alone when the same is asked for, but a request for 101 elements, or for 100 of 12
// bytes, replaces it. Validity is tested first, so the size queries are made only for a buffer the
// device knows.
void ComputeHelper::EnsureBuffer(ComputeDevice& device, ComputeBufferId& buffer, int count, int stride) {
  if (buffer != 0 && device.IsBufferValid(buffer) && device.BufferCount(buffer) == count &&
      device.BufferStride(buffer) == stride) {
    return;
  }
  if (buffer != 0) device.ReleaseBuffer(buffer);
  // The slot is overwritten even when creation fails, so it does not go on holding the released
  // id.
  buffer = device.CreateBuffer(count, stride);
}

void ComputeHelper::Release(ComputeDevice& device, std::span<const ComputeBufferId> buffers) {
  for (ComputeBufferId buffer : buffers) {
    if (buffer != 0) device.ReleaseBuffer(buffer);
  }
}

std::optional<ThreadGroupSize> ComputeHelper::GetThreadGroupSizes(ComputeDevice& device, ComputeProgramId compute,
                                                                  int kernelIndex) {
  return device.ThreadGroupSizes(compute, kernelIndex);
}

// Rounding up makes the last, partly filled group run too: 100 items in groups of 64 give 1.5625,
// hence 2 groups and 128 invocations, of which the kernel has to ignore 28. An exact multiple adds
// no extra group, and 0 items give 0 groups.
std::array<int, 3> ComputeHelper::GroupCounts(ThreadGroupSize size, int numIterationsX, int numIterationsY,
                                              int numIterationsZ) {
  // In double, which holds every int exactly (a float would drop work
  // items past 2^24).
  const auto groups = [](int items, int groupSize) {
    return static_cast<int>(std::ceil(static_cast<double>(items) / static_cast<double>(groupSize)));
  };
  return {groups(numIterationsX, size.x), groups(numIterationsY, size.y), groups(numIterationsZ, size.z)};
}

bool ComputeHelper::Dispatch(ComputeDevice& device, ComputeProgramId cs, int numIterationsX, int numIterationsY,
                             int numIterationsZ, int kernelIndex) {
  // The group size belongs to the kernel, so it is asked for on each dispatch. For a kernel of 8 x
  // 8 x 1, 1920 x 1080 items become 240 x 135 x 1 groups.
  const std::optional<ThreadGroupSize> size = GetThreadGroupSizes(device, cs, kernelIndex);
  if (!size) return false;
  const std::array<int, 3> groups = GroupCounts(*size, numIterationsX, numIterationsY, numIterationsZ);
  return device.Dispatch(cs, kernelIndex, groups[0], groups[1], groups[2]);
}

void ComputeHelper::CreateRenderTexture(ComputeDevice& device, ComputeTexture& texture, int width, int height) {
  CreateRenderTexture(device, texture, width, height, defaultFilterMode, defaultGraphicsFormat, "Unnamed");
}

void ComputeHelper::CreateRenderTexture(ComputeDevice& device, ComputeTexture& texture, int width, int height,
                                        TextureFilter filterMode, ImageFormat format, std::string_view name) {
  ComputeImageDescriptor wanted;
  wanted.dimension = ImageDimension::Image2D;
  wanted.width = width;
  wanted.height = height;
  wanted.format = format;
  wanted.filter = filterMode;
  wanted.wrap = ImageWrap::Clamp;
  // The device fixes wrap and filter when it makes an image, so a texture
  // read with another filter is made anew.
  if (device.ImageDescriptor(texture.image) != wanted) {
    if (texture.image != 0) device.ReleaseImage(texture.image);
    texture.image = device.CreateImage(wanted);
  }
  // Set even when the image is kept, so later reports show the name from the latest call.
  texture.name = name;
}

void ComputeHelper::CreateRenderTexture3D(ComputeDevice& device, ComputeTexture& texture, int size,
                                          std::string_view name) {
  ComputeImageDescriptor wanted;
  wanted.dimension = ImageDimension::Image3D;
  wanted.width = size;
  wanted.height = size;
  wanted.depth = size;
  wanted.format = volumeFormat;
  wanted.filter = TextureFilter::Bilinear;
  // Sampling past one face continues from the opposite one, unlike the 2D textures above, which
  // clamp.
  wanted.wrap = ImageWrap::Repeat;
  if (device.ImageDescriptor(texture.image) != wanted) {
    if (texture.image != 0) device.ReleaseImage(texture.image);
    texture.image = device.CreateImage(wanted);
  }
  texture.name = name;
}

void ComputeHelper::Release(ComputeDevice& device, std::initializer_list<const ComputeTexture*> textures) {
  for (const ComputeTexture* texture : textures) {
    if (texture != nullptr && texture->image != 0) device.ReleaseImage(texture->image);
  }
}

void ComputeHelper::CopyRenderTexture(ComputeContext& compute, const ComputeTexture& source,
                                      const ComputeTexture& target) {
  ComputeDevice& device = compute.device;
  // Both textures are checked before returning, so one call reports problems with either of them.
  const auto from = UsableTexture(device, source, ImageDimension::Image2D, defaultGraphicsFormat, "CopyRenderTexture");
  const auto to = UsableTexture(device, target, ImageDimension::Image2D, defaultGraphicsFormat, "CopyRenderTexture");
  if (!from || !to) return;
  // This is a reference to the context's cache slot, so an id loaded below is kept for later
  // calls.
  ComputeProgramId& program = compute.programs.copyTextureCompute;
  if (!LoadComputeShader(compute, program, "CopyTexture")) return;
  device.SetInt(program, "sourceWidth", from->width);
  device.SetInt(program, "sourceHeight", from->height);
  device.SetInt(program, "width", to->width);
  device.SetInt(program, "height", to->height);
  // The filter is taken from the source's descriptor and passed as a flag for the kernel to follow
  // when it scales.
  device.SetBool(program, "pointFilter", from->filter == TextureFilter::Point);
  device.SetImage(program, 0, "Source", source.image);
  device.SetImage(program, 0, "Target", target.image);
  // Work is counted in target texels, so the whole target is covered whatever the source's size:
  // copying 512 x 512 into 256 x 256 dispatches 256 x 256 items.
  Dispatch(device, program, to->width, to->height);
}

void ComputeHelper::CopyRenderTexture3D(ComputeContext& compute, const ComputeTexture& source,
                                        const ComputeTexture& target) {
  ComputeDevice& device = compute.device;
  const auto from = UsableTexture(device, source, ImageDimension::Image3D, volumeFormat, "CopyRenderTexture3D");
  const auto to = UsableTexture(device, target, ImageDimension::Image3D, volumeFormat, "CopyRenderTexture3D");
  if (!from || !to) return;
  ComputeProgramId& program = compute.programs.copy3DCompute;
  if (!LoadComputeShader(compute, program, "Copy3D")) return;
  const std::array<int, 3> dimensions{to->width, to->height, to->depth};
  // Only the target's size is passed, so there is no scaling as in the 2D copy: a 64-wide source
  // with a 32-wide target is read over 32 voxels per axis.
  device.SetInts(program, "dimensions", dimensions);
  device.SetImage(program, 0, "Source", source.image);
  device.SetImage(program, 0, "Target", target.image);
  Dispatch(device, program, to->width, to->height, to->depth);
}

void ComputeHelper::SwizzleTexture(ComputeContext& compute, const ComputeTexture& texture, Channel x, Channel y,
                                   Channel z, Channel w) {
  ComputeDevice& device = compute.device;
  const auto image = UsableTexture(device, texture, ImageDimension::Image2D, defaultGraphicsFormat, "SwizzleTexture");
  if (!image) return;
  ComputeProgramId& program = compute.programs.swizzleTextureCompute;
  if (!LoadComputeShader(compute, program, "Swizzle")) return;
  device.SetInt(program, "width", image->width);
  device.SetInt(program, "height", image->height);
  // GL ES images of four floats are read or written, not both: the kernel
  // reads the texture as "Source" and writes it as "Result".
  device.SetImage(program, 0, "Source", texture.image);
  device.SetImage(program, 0, "Result", texture.image);
  // Each output channel's choice travels as a one-hot vector. Passing Blue for x sends (0, 0, 1,
  // 0), so the red output is taken from blue.
  device.SetVector(program, "x", ChannelToMask(x));
  device.SetVector(program, "y", ChannelToMask(y));
  device.SetVector(program, "z", ChannelToMask(z));
  device.SetVector(program, "w", ChannelToMask(w));
  Dispatch(device, program, image->width, image->height);
}

void ComputeHelper::ClearRenderTexture(ComputeContext& compute, const ComputeTexture& source) {
  ComputeDevice& device = compute.device;
  const auto image =
      UsableTexture(device, source, ImageDimension::Image2D, defaultGraphicsFormat, "ClearRenderTexture");
  if (!image) return;
  ComputeProgramId& program = compute.programs.clearTextureCompute;
  if (!LoadComputeShader(compute, program, "ClearTexture")) return;
  device.SetInt(program, "width", image->width);
  device.SetInt(program, "height", image->height);
  // The texture to be cleared is itself bound as "Source"; this program has no separate "Result"
  // image.
  device.SetImage(program, 0, "Source", source.image);
  Dispatch(device, program, image->width, image->height);
}

// Works in two passes that share minMaxBuffer: kernel 0 gathers the extremes of the texture, then
// kernel 1 uses them to write the rescaled texels over it.
void ComputeHelper::NormalizeRenderTexture(ComputeContext& compute, const ComputeTexture& source) {
  ComputeDevice& device = compute.device;
  const auto image =
      UsableTexture(device, source, ImageDimension::Image2D, defaultGraphicsFormat, "NormalizeRenderTexture");
  if (!image) return;
  ComputeProgramId& program = compute.programs.normalizeTextureCompute;
  if (!LoadComputeShader(compute, program, "NormalizeTexture")) return;
  device.SetInt(program, "width", image->width);
  device.SetInt(program, "height", image->height);
  // The minimum starts above every value and the maximum at 0.
  const std::array<int, 2> minMax{INT_MAX, 0};
  // The slot is local and starts empty, so each call gets a newly seeded buffer and no extremes
  // carry over from an earlier texture.
  ComputeBufferId minMaxBuffer = 0;
  CreateStructuredBuffer<int>(device, minMaxBuffer, std::span<const int>(minMax));
  // Bindings belong to one kernel each, so what both passes read has to be set twice.
  for (int kernel : {0, 1}) {
    device.SetImage(program, kernel, "Source", source.image);
    device.SetBuffer(program, kernel, "minMaxBuffer", minMaxBuffer);
  }
  device.SetImage(program, 1, "Result", source.image);
  // This order matters: kernel 1 needs the finished extremes, and it overwrites the texels kernel
  // 0 reads.
  Dispatch(device, program, image->width, image->height, 1, 0);
  Dispatch(device, program, image->width, image->height, 1, 1);
  // Nothing else holds this id once the function returns, so the buffer would otherwise stay on
  // the device after every call.
  Release(device, {minMaxBuffer});
}

std::vector<float> ComputeHelper::PackFloats(std::span<const float> values) {
  // The zero fill supplies the padding, so the loop writes only the first float of each slot: {5,
  // 7} becomes {5, 0, 0, 0, 7, 0, 0, 0}. Empty input gives an empty vector.
  std::vector<float> packed(values.size() * 4, 0.0f);
  for (std::size_t i = 0; i < values.size(); ++i) packed[i * 4] = values[i];
  return packed;
}

Vec4 ComputeHelper::ChannelToMask(Channel channel) {
  // Without a default label, compilers can warn when a new Channel value has no case here.
  switch (channel) {
    case Channel::Red:
      return {1, 0, 0, 0};
    case Channel::Green:
      return {0, 1, 0, 0};
    case Channel::Blue:
      return {0, 0, 1, 0};
    case Channel::Alpha:
      return {0, 0, 0, 1};
    case Channel::Zero:
      break;
  }
  return {0, 0, 0, 0};
}

bool ComputeHelper::LoadComputeShader(ComputeContext& compute, ComputeProgramId& shader, std::string_view name) {
  if (shader != 0 && compute.device.IsProgramValid(shader)) return true;
  // A stale id is dropped first, so an early return below leaves the slot empty instead of naming
  // a program the device no longer has.
  shader = 0;
  // The library reports a program it cannot find or read, once per name.
  const std::shared_ptr<const ComputeProgramSource> source = compute.library.Find(name);
  if (!source) return false;
  shader = compute.device.CreateProgram(*source);
  return shader != 0;
}

// The parts are joined without a separator, so any underscore has to come from the caller:
// "noise", "Scale" and "_A" give "noiseScale_A".
std::string ComputeHelper::ParamName(std::string_view prefix, std::string_view field, std::string_view suffix) {
  std::string name(prefix);
  name += field;
  name += suffix;
  return name;
}

}  // namespace fc
