/*
 * Carries out compute work on GL ES 3.1: it builds one GL program per kernel, keeps buffers,
 * images and fences in maps by id, dispatches kernels and brings results back to the CPU. A
 * dispatch takes its numbers and bindings from the ProgramState passed in and ends with a full
 * barrier, so later commands see its writes. Objects that queued commands may still use go through
 * Bury, which fences them, and FreeSignalled deletes them once that fence has passed. Read-backs
 * copy into a staging buffer first and are then polled. The GL context must be current for all of
 * it.
 */
#include "platform/render/gl/gl_compute_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>

#include "platform/core/log.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/gl/gl_program.h"

// Every call here is GL ES 3.1's; a build without them has no GPU compute.
#if FC_GL_ES31

namespace fc {

namespace {

// GLsync is itself a pointer type, so a fence passes through void* and back unchanged.
GLsync AsSync(void* fence) { return static_cast<GLsync>(fence); }

// Polls with a timeout of 0 and so returns at once; an expired timeout and a failed wait both
// count as not signalled yet.
bool Signalled(void* fence) {
  const GLenum state = glClientWaitSync(AsSync(fence), 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

// The fence passes when the commands issued before it have finished, so it has to be made after
// the work it guards.
void* NewFence() {
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // so that the fence is on its way without anyone waiting
  return fence;
}

GLenum InternalFormat(ImageFormat format) {
  switch (format) {
    case ImageFormat::RGBA32F:
      return GL_RGBA32F;
    case ImageFormat::RGBA16F:
      return GL_RGBA16F;
    case ImageFormat::RGBA8:
      return GL_RGBA8;
    case ImageFormat::R32F:
      return GL_R32F;
  }
  return GL_RGBA32F;
}

// RunDispatch uses these two tests to keep textures out of the number uniforms and to choose how
// each texture is bound.
bool IsSamplerType(GLenum type) { return type == GL_SAMPLER_2D || type == GL_SAMPLER_3D; }
bool IsImageType(GLenum type) {
  return type == GL_IMAGE_2D || type == GL_IMAGE_3D || type == GL_INT_IMAGE_2D || type == GL_INT_IMAGE_3D ||
         type == GL_UNSIGNED_INT_IMAGE_2D || type == GL_UNSIGNED_INT_IMAGE_3D;
}

// Copies an image's texels into a buffer of vec4s, x fastest: how images
// are read back, since GL ES cannot read a texture directly.
constexpr const char* kImageReader2D = R"(#version 310 es
precision highp float;
precision highp sampler2D;
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;
uniform sampler2D u_image;
uniform ivec3 u_size;
layout(std430, binding = 0) buffer Texels { vec4 texels[]; };
void main() {
  ivec3 p = ivec3(gl_GlobalInvocationID);
  if (p.x >= u_size.x || p.y >= u_size.y) return;
  texels[p.y * u_size.x + p.x] = texelFetch(u_image, p.xy, 0);
}
)";
// The volume form of the reader above, in groups of 4 x 4 x 4. In a 10 x 5 x 3 image, texel (2, 1,
// 1) lands at (1 * 5 + 1) * 10 + 2 = 62. The bounds test matters because group counts are rounded
// up, so some invocations lie outside the image.
constexpr const char* kImageReader3D = R"(#version 310 es
precision highp float;
precision highp sampler3D;
layout(local_size_x = 4, local_size_y = 4, local_size_z = 4) in;
uniform sampler3D u_image;
uniform ivec3 u_size;
layout(std430, binding = 0) buffer Texels { vec4 texels[]; };
void main() {
  ivec3 p = ivec3(gl_GlobalInvocationID);
  if (any(greaterThanEqual(p, u_size))) return;
  texels[(p.z * u_size.y + p.y) * u_size.x + p.x] = texelFetch(u_image, p, 0);
}
)";

// Rounds up so that a partly filled group still runs: 10 items in groups of 8 give 17 / 8 = 2, and
// 16 items give 23 / 8 = 2.
int GroupsFor(int items, int size) { return (items + size - 1) / size; }

// The kernel's uniform of that GL type from the parameter's value; 0 for
// none (or a value of another kind, which the device never lets through).
void SetUniform(int location, GLenum type, int size, const ComputeNumber* value) {
  // A ComputeNumber holds one alternative at a time, so at most one of these is set. With a null
  // value both are null, and the zero-filled array below is uploaded as it is.
  const auto* one = value ? std::get_if<int>(value) : nullptr;
  const auto* many = value ? std::get_if<std::vector<int>>(value) : nullptr;
  switch (type) {
    case GL_INT:
    case GL_BOOL:
    case GL_UNSIGNED_INT: {
      // Arrays as long as the programs declare fit on the stack, so a
      // dispatch allocates nothing; a longer one takes the heap.
      constexpr size_t kOnStack = 16;
      // GL reports the array length here, 1 for a plain uniform; the lower limit of 1 keeps
      // ints[0] valid.
      const auto count = static_cast<size_t>(std::max(1, size));
      std::array<int, kOnStack> stackInts{};
      std::vector<int> heapInts(count > kOnStack ? count : 0, 0);
      // Views whichever store is in use: a count of 4 takes the first 4 stack elements, a count of
      // 20 the heap vector.
      const std::span<int> ints = count > kOnStack ? std::span<int>(heapInts) : std::span<int>(stackInts).first(count);
      if (one) ints[0] = *one;
      // Copies the shorter of the two lengths: three values for an array of five leave the last
      // two at 0, and values past the array's end are dropped.
      if (many) std::copy_n(many->begin(), std::min(many->size(), ints.size()), ints.begin());
      if (const bool* b = value ? std::get_if<bool>(value) : nullptr) ints[0] = *b ? 1 : 0;
      if (type == GL_UNSIGNED_INT) {
        std::array<GLuint, kOnStack> stackUints{};
        std::vector<GLuint> heapUints(count > kOnStack ? count : 0);
        const std::span<GLuint> uints =
            count > kOnStack ? std::span<GLuint>(heapUints) : std::span<GLuint>(stackUints).first(count);
        // Negative values become 0 rather than wrapping: -1 would otherwise reach the kernel as
        // 4294967295.
        std::transform(ints.begin(), ints.end(), uints.begin(),
                       [](int v) { return static_cast<GLuint>(std::max(0, v)); });
        glUniform1uiv(location, static_cast<GLsizei>(uints.size()), uints.data());
      } else {
        // Serves bool uniforms too, where GL takes 0 as false and anything else as true.
        glUniform1iv(location, static_cast<GLsizei>(ints.size()), ints.data());
      }
      return;
    }
    case GL_FLOAT: {
      const float* f = value ? std::get_if<float>(value) : nullptr;
      glUniform1f(location, f ? *f : 0.0f);
      return;
    }
    case GL_FLOAT_VEC4: {
      const Vec4 v = value && std::holds_alternative<Vec4>(*value) ? std::get<Vec4>(*value) : Vec4{};
      glUniform4f(location, v.x, v.y, v.z, v.w);
      return;
    }
    default:
      return;  // a kernel's own uniform of another type: not a parameter
  }
}

}  // namespace

bool GlComputeDevice::ContextHasCompute() {
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 1)) return false;
  // Clears errors left by earlier calls, so that the check after the query speaks for the query
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint groups = 0;
  glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0, &groups);
  return glGetError() == GL_NO_ERROR && groups > 0;
}

std::unique_ptr<GlComputeDevice> GlComputeDevice::Create(std::string* error) {
  if (!ContextHasCompute()) {
    if (error) *error = "gl: compute needs OpenGL ES 3.1 or newer";
    return nullptr;
  }
  // Owned from the start, so a reader that fails to build destroys the device on the way out.
  std::unique_ptr<GlComputeDevice> device(new GlComputeDevice());
  if (!device->BuildImageReaders(error)) return nullptr;
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // Found once here and kept, since MakeImage needs the answer for each image it makes. The null
    // test comes first because a string_view cannot be built from a null pointer.
    if (name != nullptr && std::string_view(name) == "GL_OES_texture_float_linear") device->floatLinear_ = true;
  }
  return device;
}

bool GlComputeDevice::BuildImageReaders(std::string* error) {
  imageReader2D_ = gl::BuildComputeProgram("image reader", kImageReader2D, error);
  if (imageReader2D_ == 0) return false;
  imageReader3D_ = gl::BuildComputeProgram("volume reader", kImageReader3D, error);
  if (imageReader3D_ == 0) return false;
  // While bound, a sampler object overrides the texture's own filters, so ReadImageTexels works
  // whatever filter MakeImage chose. Both filters are set because a new sampler's defaults are a
  // mipmapped minifying filter and a linear magnifying one.
  glGenSamplers(1, &nearestSampler_);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// Deletes everything still held without polling any fence, graveyard entries and unfinished
// read-backs included. The context that made the objects must still be current.
GlComputeDevice::~GlComputeDevice() {
  for (auto& [id, program] : programs_) {
    for (const Kernel& kernel : program.kernels) glDeleteProgram(kernel.program);
  }
  for (auto& [id, buffer] : buffers_) glDeleteBuffers(1, &buffer.name);
  for (auto& [id, image] : images_) glDeleteTextures(1, &image.name);
  for (const Readback& readback : readbacks_) {
    glDeleteBuffers(1, &readback.copy);
    glDeleteSync(AsSync(readback.fence));
  }
  for (const SpareCopy& spare : spareCopies_) glDeleteBuffers(1, &spare.copy);
  for (auto& [id, fence] : fences_) glDeleteSync(AsSync(fence));
  for (Released& released : graveyard_) {
    glDeleteSync(AsSync(released.fence));
    for (GLuint name : released.buffers) glDeleteBuffers(1, &name);
    for (GLuint name : released.textures) glDeleteTextures(1, &name);
    for (GLuint name : released.programs) glDeleteProgram(name);
  }
  glDeleteProgram(imageReader2D_);
  glDeleteProgram(imageReader3D_);
  glDeleteSamplers(1, &nearestSampler_);
}

// The caller may queue a draw with this name, so the buffer is marked used and DropBuffer will put
// it behind a fence. An unknown id gives 0, which is GL's name for no buffer.
unsigned GlComputeDevice::BufferForDraw(ComputeBufferId buffer) {
  const auto found = buffers_.find(buffer);
  if (found == buffers_.end()) return 0;
  found->second.used = true;
  return found->second.name;
}

// ---- programs ----

std::uint32_t GlComputeDevice::BuildProgram(const ComputeProgramSource& source, std::string* error) {
  // Kernels are stored in source order because RunDispatch picks them by index. The program enters
  // programs_ only when all of them have built.
  Program built;
  for (size_t k = 0; k < source.kernels.size(); ++k) {
    const std::string text = KernelShaderText(source, static_cast<int>(k));
    std::string label = source.name;
    label.append(" kernel ").append(source.kernels[k].name);
    Kernel kernel;
    kernel.program = gl::BuildComputeProgram(label, text.c_str(), error);
    if (kernel.program == 0) {
      // All or nothing: the kernels built so far belong to nobody else yet, so they are deleted
      // before giving up.
      for (const Kernel& done : built.kernels) glDeleteProgram(done.program);
      return 0;
    }
    GLint count = 0;
    glGetProgramiv(kernel.program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[256] = {};
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(kernel.program, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
      std::string uniform = name;
      // GL reports an array uniform by its first element, so "weights[0]" is cut to "weights" to
      // match the parameter's name. The location below is still asked for with the name GL gave.
      if (uniform.size() > 3 && uniform.compare(uniform.size() - 3, 3, "[0]") == 0) uniform.resize(uniform.size() - 3);
      const ComputeParameter* parameter = source.FindParameter(uniform);
      // The slot is the parameter's index in source.parameters, so FindParameter has to return a
      // pointer into that same vector. -1 marks a uniform that matches no parameter.
      const int slot = parameter ? static_cast<int>(parameter - source.parameters.data()) : -1;
      kernel.uniforms[uniform] = {glGetUniformLocation(kernel.program, name), type, size, slot};
    }
    built.kernels.push_back(std::move(kernel));
  }
  const std::uint32_t id = nextProgram_++;
  programs_.emplace(id, std::move(built));
  return id;
}

void GlComputeDevice::DropProgram(std::uint32_t backendProgram) {
  const auto found = programs_.find(backendProgram);
  if (found == programs_.end()) return;
  Released released;
  // Programs carry no used flag, so a dropped one waits behind a fence even if it was never
  // dispatched.
  for (const Kernel& kernel : found->second.kernels) released.programs.push_back(kernel.program);
  programs_.erase(found);
  Bury(std::move(released));
}

// ---- buffers ----

void GlComputeDevice::MakeBuffer(ComputeBufferId buffer, const BufferInfo& info) {
  Buffer made;
  // Both factors are widened before the product: 200,000,000 elements of 16 bytes make
  // 3,200,000,000, which would overflow an int.
  made.bytes = static_cast<size_t>(info.count) * static_cast<size_t>(info.stride);
  // Uploaded as the first contents, since a buffer created without data is undefined until
  // something writes it.
  const std::vector<std::byte> zeros(made.bytes);
  glGenBuffers(1, &made.name);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, made.name);
  glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(made.bytes), zeros.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  // An entry already under this id would be kept and the new buffer lost, so the id has to be a
  // new one.
  buffers_.emplace(buffer, made);
}

void GlComputeDevice::WriteBuffer(ComputeBufferId buffer, std::size_t byteOffset, std::span<const std::byte> bytes) {
  // The id must exist, since at() throws otherwise, and the offset plus the length must stay
  // within the buffer or GL rejects the write. GL has taken the bytes when the call returns, so
  // the caller may reuse them.
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffers_.at(buffer).name);
  glBufferSubData(GL_SHADER_STORAGE_BUFFER, static_cast<GLintptr>(byteOffset), static_cast<GLsizeiptr>(bytes.size()),
                  bytes.data());
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

void GlComputeDevice::CopyBufferBytes(ComputeBufferId source, ComputeBufferId target, std::size_t bytes) {
  Buffer& from = buffers_.at(source);
  Buffer& to = buffers_.at(target);
  // The GPU may carry out the copy after this returns, so dropping either buffer must wait for a
  // fence. The copy starts at byte 0 in both, so they have to be different buffers: GL refuses
  // overlapping ranges within one.
  from.used = true;
  to.used = true;
  glBindBuffer(GL_COPY_READ_BUFFER, from.name);
  glBindBuffer(GL_COPY_WRITE_BUFFER, to.name);
  glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(bytes));
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  // Kernels that read the target next see the copy.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlComputeDevice::DropBuffer(ComputeBufferId buffer) {
  const auto found = buffers_.find(buffer);
  if (found == buffers_.end()) return;
  // Copied out because erasing the entry invalidates the iterator, while the name is still needed.
  const Buffer dropped = found->second;
  buffers_.erase(found);
  // No draw, dispatch, copy or read-back has asked for this buffer, so there is no queued use to
  // wait for.
  if (!dropped.used) {
    glDeleteBuffers(1, &dropped.name);
    return;
  }
  Released released;
  released.buffers.push_back(dropped.name);
  Bury(std::move(released));
}

// ---- images ----

void GlComputeDevice::MakeImage(ComputeImageId image, const ComputeImageDescriptor& d) {
  Image made;
  made.target = d.dimension == ImageDimension::Image3D ? GL_TEXTURE_3D : GL_TEXTURE_2D;
  glGenTextures(1, &made.name);
  glBindTexture(made.target, made.name);
  if (made.target == GL_TEXTURE_3D) {
    // Storage made this way is immutable, which ES 3.1 demands of a texture bound with
    // glBindImageTexture. There is one level, and the size is fixed for the texture's life.
    glTexStorage3D(GL_TEXTURE_3D, 1, InternalFormat(d.format), d.width, d.height, d.depth);
  } else {
    glTexStorage2D(GL_TEXTURE_2D, 1, InternalFormat(d.format), d.width, d.height);
  }
  // 32-bit float images filter linearly only where the device says so;
  // elsewhere a linear one would read as incomplete (zeros).
  const bool thirtyTwoBit = d.format == ImageFormat::RGBA32F || d.format == ImageFormat::R32F;
  // A Bilinear RGBA16F image is linear on any device; a Bilinear R32F one falls back to nearest
  // when floatLinear_ is false.
  const bool linear = d.filter == TextureFilter::Bilinear && (floatLinear_ || !thirtyTwoBit);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = d.wrap == ImageWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(made.target, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(made.target, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(made.target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(made.target, GL_TEXTURE_WRAP_T, wrap);
  // Matters for volumes only; a 2D texture has no third coordinate to wrap.
  glTexParameteri(made.target, GL_TEXTURE_WRAP_R, wrap);
  glBindTexture(made.target, 0);
  // Has to come before the zeros are written, because WriteImageTexels looks the image up in the
  // map.
  images_.emplace(image, made);
  // Depth is a factor for 2D images as well, so their descriptor has to carry 1: 8 x 4 x 1 texels
  // of four channels make 128 floats.
  const std::vector<float> zeros(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) *
                                 static_cast<size_t>(d.depth) * static_cast<size_t>(ImageChannels(d.format)));
  WriteImageTexels(image, zeros);
}

void GlComputeDevice::WriteImageTexels(ComputeImageId image, std::span<const float> texels) {
  // Texels come tightly packed, one float per channel, x fastest, then y, then z. GL reads as many
  // as the descriptor's size calls for, whatever the span's length, so the caller must supply them
  // all.
  const Image& target = images_.at(image);
  const ComputeImageDescriptor d = *ImageDescriptor(image);
  const GLenum format = d.format == ImageFormat::R32F ? GL_RED : GL_RGBA;
  std::vector<std::uint8_t> bytes;
  const void* pixels = texels.data();
  GLenum type = GL_FLOAT;
  // ES takes float data for the float formats, but an RGBA8 texture needs unsigned bytes, so the
  // values are converted first.
  if (d.format == ImageFormat::RGBA8) {
    bytes.resize(texels.size());
    for (size_t i = 0; i < texels.size(); ++i) {
      // Clamped, scaled and rounded: 0.5 gives 127.5 and so 128, 1.7 gives 255, and -0.2 gives 0.
      bytes[i] = static_cast<std::uint8_t>(std::lround(std::clamp(texels[i], 0.0f, 1.0f) * 255.0f));
    }
    pixels = bytes.data();
    type = GL_UNSIGNED_BYTE;
  }
  // Rows are a multiple of four bytes in each format, as an RGBA8 texel and a float both take at
  // least four, so this alignment adds no padding at any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(target.target, target.name);
  if (target.target == GL_TEXTURE_3D) {
    glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, d.width, d.height, d.depth, format, type, pixels);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, d.width, d.height, format, type, pixels);
  }
  glBindTexture(target.target, 0);
}

std::vector<float> GlComputeDevice::ReadImageTexels(ComputeImageId image) {
  // Unlike a buffer read-back this one blocks: the reader shader copies the texels into a
  // temporary buffer, and mapping that buffer waits for the GPU to finish.
  Image& source = images_.at(image);
  source.used = true;
  const ComputeImageDescriptor d = *ImageDescriptor(image);
  const bool volume = source.target == GL_TEXTURE_3D;
  const size_t count = static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * static_cast<size_t>(d.depth);
  GLuint texels = 0;
  glGenBuffers(1, &texels);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, texels);
  // The shader writes a vec4 per texel whatever the format, so each takes 16 bytes even in a
  // one-channel image.
  glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float[4])), nullptr, GL_STREAM_READ);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, texels);

  const GLuint reader = volume ? imageReader3D_ : imageReader2D_;
  glUseProgram(reader);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(source.target, source.name);
  glBindSampler(0, nearestSampler_);  // texelFetch of a float image needs no filtering
  glUniform1i(glGetUniformLocation(reader, "u_image"), 0);
  glUniform3i(glGetUniformLocation(reader, "u_size"), d.width, d.height, d.depth);
  if (volume) {
    glDispatchCompute(static_cast<GLuint>(GroupsFor(d.width, 4)), static_cast<GLuint>(GroupsFor(d.height, 4)),
                      static_cast<GLuint>(GroupsFor(d.depth, 4)));
  } else {
    glDispatchCompute(static_cast<GLuint>(GroupsFor(d.width, 8)), static_cast<GLuint>(GroupsFor(d.height, 8)), 1);
  }
  // This barrier bit covers mapping, so the map below sees what the shader wrote.
  glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
  // A sampler left on unit 0 would go on overriding the filter and wrap of whatever texture is
  // bound there next.
  glBindSampler(0, 0);
  glBindTexture(source.target, 0);

  const int channels = ImageChannels(d.format);
  // Starts as zeros, which is what the caller gets if the mapping fails.
  std::vector<float> out(count * static_cast<size_t>(channels));
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, texels);
  const auto* mapped = static_cast<const float*>(glMapBufferRange(
      GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(float[4])), GL_MAP_READ_BIT));
  if (mapped != nullptr) {
    for (size_t i = 0; i < count; ++i) {
      // Keeps only the channels the format has: with one channel, texel 5 goes from mapped[20] to
      // out[5]; with four, mapped[20..23] goes to out[20..23].
      for (int c = 0; c < channels; ++c)
        out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = mapped[i * 4 + static_cast<size_t>(c)];
    }
    glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
  } else {
    LogError("gl: an image could not be read back");
  }
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  glDeleteBuffers(1, &texels);
  return out;
}

void GlComputeDevice::DropImage(ComputeImageId image) {
  const auto found = images_.find(image);
  if (found == images_.end()) return;
  const Image dropped = found->second;
  images_.erase(found);
  // The same split as in DropBuffer; RunDispatch and ReadImageTexels are what mark an image used.
  if (!dropped.used) {
    glDeleteTextures(1, &dropped.name);
    return;
  }
  Released released;
  released.textures.push_back(dropped.name);
  Bury(std::move(released));
}

// ---- work ----

void GlComputeDevice::RunDispatch(const ProgramState& state, int kernelIndex, std::array<int, 3> groups) {
  // The program must still be registered, since at() throws otherwise, and the kernel index is
  // taken as given, so it has to lie within the program.
  const Kernel& kernel = programs_.at(state.backendProgram).kernels[static_cast<size_t>(kernelIndex)];
  const ComputeProgramSource& source = *state.source;

  glUseProgram(kernel.program);
  // Every number the kernel reads is set at each dispatch, those never set
  // to 0: copies of a program share the GL program, and its uniforms.
  for (const auto& [name, uniform] : kernel.uniforms) {
    // Active uniforms inside a uniform block report location -1 and cannot be set one by one.
    // Samplers and images are dealt with further down.
    if (uniform.location < 0 || IsSamplerType(uniform.type) || IsImageType(uniform.type)) continue;
    SetUniform(uniform.location, uniform.type, uniform.size, state.Number(uniform.slot));
  }
  for (size_t slot = 0; slot < source.parameters.size(); ++slot) {
    const ComputeParameter& parameter = source.parameters[slot];
    if (parameter.kind != ComputeParameterKind::Buffer) continue;
    const ComputeBufferId id = state.Bound(kernelIndex, static_cast<int>(slot));
    if (id == 0) continue;
    Buffer& buffer = buffers_.at(id);
    buffer.used = true;
    // Storage binding points belong to the context, not to the program, so another dispatch may
    // have changed them and they are bound anew each time.
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(parameter.binding), buffer.name);
  }
  int samplerUnit = 0;
  for (size_t slot = 0; slot < source.parameters.size(); ++slot) {
    const ComputeParameter& parameter = source.parameters[slot];
    const bool sampler = parameter.kind == ComputeParameterKind::Sampler;
    if (!sampler && parameter.kind != ComputeParameterKind::Image) continue;
    // The sampler counter moves before the skips below, so a sampler has the same unit in each
    // kernel: of three samplers with the second unused, the others take units 0 and 2. Image units
    // are numbered apart from texture units, so an equal number in both does not clash.
    const int unit = sampler ? samplerUnit++ : parameter.binding;
    const auto uniform = kernel.uniforms.find(parameter.name);
    if (uniform == kernel.uniforms.end()) continue;  // not used by this kernel
    const ComputeImageId bound = state.Bound(kernelIndex, static_cast<int>(slot));
    if (bound == 0) continue;  // not used by this kernel: the device checked
    Image& image = images_.at(bound);
    image.used = true;
    if (sampler && IsSamplerType(uniform->second.type)) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(image.target, image.name);
      glUniform1i(uniform->second.location, unit);
    } else if (IsImageType(uniform->second.type)) {
      // ES fixes an image's unit in the shader's layout qualifier and refuses glUniform1i for it,
      // so only the unit is bound here. The layered flag is true for volumes so that the kernel
      // reaches all slices rather than one.
      glBindImageTexture(static_cast<GLuint>(unit), image.name, 0, image.target == GL_TEXTURE_3D ? GL_TRUE : GL_FALSE,
                         0, GL_READ_WRITE, InternalFormat(ImageDescriptor(bound)->format));
    }
  }
  glDispatchCompute(static_cast<GLuint>(groups[0]), static_cast<GLuint>(groups[1]), static_cast<GLuint>(groups[2]));
  // Whatever reads the results next (a kernel, a draw, a copy) sees them.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void GlComputeDevice::StartFence(FenceId fence) { fences_.emplace(fence, NewFence()); }

bool GlComputeDevice::FenceSignalled(FenceId fence) {
  // The first poll that finds the fence passed deletes it and forgets the id. Later polls, and
  // polls of an unknown id, answer true.
  const auto found = fences_.find(fence);
  if (found == fences_.end()) return true;
  if (!Signalled(found->second)) return false;
  glDeleteSync(AsSync(found->second));
  fences_.erase(found);
  return true;
}

void GlComputeDevice::StartReadback(ReadbackId readback, ComputeBufferId buffer, std::vector<std::byte>& /*data*/) {
  // Takes a snapshot on the GPU at this point in the command order, so later dispatches may
  // overwrite the source without changing the result. PollReadback fills the caller's data once
  // the copy is done.
  Buffer& source = buffers_.at(buffer);
  source.used = true;
  Readback r;
  r.id = readback;
  r.bytes = source.bytes;
  // Only an exact match in size will do, so a reused buffer needs no new storage and r.bytes stays
  // its true size.
  const auto spare =
      std::find_if(spareCopies_.begin(), spareCopies_.end(), [&r](const SpareCopy& s) { return s.bytes == r.bytes; });
  if (spare != spareCopies_.end()) {
    r.copy = spare->copy;
    spareCopies_.erase(spare);
    glBindBuffer(GL_COPY_WRITE_BUFFER, r.copy);
  } else {
    glGenBuffers(1, &r.copy);
    glBindBuffer(GL_COPY_WRITE_BUFFER, r.copy);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(r.bytes), nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_COPY_READ_BUFFER, source.name);
  glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(r.bytes));
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  // Made after the copy was issued, so once it has signalled the staging buffer is complete.
  r.fence = NewFence();
  readbacks_.push_back(r);
}

bool GlComputeDevice::PollReadback(ReadbackId readback, std::vector<std::byte>& data) {
  const auto found =
      std::find_if(readbacks_.begin(), readbacks_.end(), [readback](const Readback& r) { return r.id == readback; });
  // An unknown id answers false just like a copy still pending, so a read-back gives true only
  // once.
  if (found == readbacks_.end()) return false;
  // Copied because the entry is erased below, while its buffer is still to be kept or deleted.
  const Readback r = *found;
  if (!Signalled(r.fence)) return false;
  // Sized and zeroed first, so a failed mapping still completes the read-back with r.bytes bytes.
  data.assign(r.bytes, std::byte{0});
  glBindBuffer(GL_COPY_READ_BUFFER, r.copy);
  // The fence has signalled: mapping waits for nothing.
  const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(r.bytes), GL_MAP_READ_BIT);
  if (mapped != nullptr) {
    std::memcpy(data.data(), mapped, r.bytes);
    // Has to happen before the buffer becomes a spare, since GL refuses to copy into a mapped
    // buffer.
    glUnmapBuffer(GL_COPY_READ_BUFFER);
  } else {
    LogError("gl: a read-back could not be mapped; its data reads as zeros");
  }
  glBindBuffer(GL_COPY_READ_BUFFER, 0);
  glDeleteSync(AsSync(r.fence));
  readbacks_.erase(found);
  // Its copy has arrived and nothing else uses the buffer: the next
  // read-back of this size takes it. A few are kept; more are let go.
  constexpr std::size_t kSpareCopies = 4;
  if (spareCopies_.size() < kSpareCopies) {
    spareCopies_.push_back({r.copy, r.bytes});
  } else {
    glDeleteBuffers(1, &r.copy);
  }
  return true;
}

void GlComputeDevice::DropReadback(ReadbackId readback) {
  const auto found =
      std::find_if(readbacks_.begin(), readbacks_.end(), [readback](const Readback& r) { return r.id == readback; });
  if (found == readbacks_.end()) return;
  // The read-back's own fence is no longer needed: Bury makes a later one, which cannot pass
  // before the copy has finished.
  glDeleteSync(AsSync(found->fence));
  // The copy may still be on its way into the buffer: let it finish first.
  Released released;
  released.buffers.push_back(found->copy);
  readbacks_.erase(found);
  Bury(std::move(released));
}

void GlComputeDevice::FrameEnded() { FreeSignalled(); }

// Blocks until the GPU is done but deletes nothing; the graveyard is swept at the next FrameEnded
// or Bury.
void GlComputeDevice::WaitForQueuedWork() { glFinish(); }

void GlComputeDevice::Bury(Released released) {
  // Made at burial, so the last command that uses these objects must have been issued before this
  // call.
  released.fence = NewFence();
  graveyard_.push_back(std::move(released));
  // Sweeping at each burial as well lets the graveyard shrink between frame ends.
  FreeSignalled();
}

void GlComputeDevice::FreeSignalled() {
  // The predicate frees as well as tests: returning true removes the entry, so neither a later
  // sweep nor the destructor deletes the same names again. Entries whose fence is still pending
  // stay for the next sweep.
  std::erase_if(graveyard_, [](Released& released) {
    if (!Signalled(released.fence)) return false;
    glDeleteSync(AsSync(released.fence));
    for (GLuint name : released.buffers) glDeleteBuffers(1, &name);
    for (GLuint name : released.textures) glDeleteTextures(1, &name);
    for (GLuint name : released.programs) glDeleteProgram(name);
    return true;
  });
}

}  // namespace fc

#endif
