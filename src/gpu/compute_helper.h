#pragma once
// The compute toolkit: structured buffers made and reused in a caller's
// slot, dispatch over a number of work items, read-write textures (2D and
// 3D) made and reused the same way, and utility programs that copy, clear,
// normalise and rearrange textures on the device. Static only.
//
//   ComputeBufferId particles = 0;  // the owner's slot; released when the owner goes
//   ComputeHelper::CreateStructuredBuffer<DustParticle>(device, particles, initial);
//   ComputeHelper::Dispatch(device, program, count);  // ceil(count / group size) groups
//   ...
//   ComputeHelper::Release(device, {particles});
//
// Work is queued on the device, never waited for: a buffer or texture
// released right after the dispatch that uses it still serves it (the
// device keeps it until that work has run).
//
// The utility programs take 2D textures of the default format (four 32-bit
// floats) and volumes of the volume format; a texture of another format or
// one that is not on the device is reported and left alone, since the
// kernels read and write images of one fixed format. A program missing
// from the library is reported, leaves its slot empty and the operation
// does nothing; the next call tries to load it again.

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "gpu/callback_list.h"
#include "gpu/channel.h"
#include "gpu/compute_context.h"
#include "gpu/compute_texture.h"
#include "gpu/shader_fields.h"
#include "platform/core/log.h"
#include "platform/core/vec.h"
#include "platform/core/vec4.h"
#include "platform/render/compute_device.h"

namespace fc {

class ComputeHelper {
 public:
  ComputeHelper() = delete;

  static constexpr TextureFilter defaultFilterMode = TextureFilter::Bilinear;
  static constexpr ImageFormat defaultGraphicsFormat = ImageFormat::RGBA32F;
  // Volumes hold one channel. GL ES 3.1 cannot write single-channel 16-bit
  // floats at random, so they hold 32-bit ones.
  static constexpr ImageFormat volumeFormat = ImageFormat::R32F;

  // For owners of buffers made while the editor is not playing; nothing in
  // the game raises it.
  static inline CallbackList shouldReleaseEditModeBuffers;
  static bool CanRunEditModeCompute() { return CheckIfCanRunInEditMode(); }

  // ---- buffers ----

  // Byte size of one element as the kernels lay it out.
  template <class T>
  requires std::is_trivially_copyable_v<T>
  static constexpr int GetStride() { return static_cast<int>(sizeof(T)); }

  // Makes sure the slot holds a valid buffer of count elements of T's
  // stride: one that already fits is kept as it is, contents included;
  // otherwise the old one is released and a new, zeroed one takes its
  // place (0 when the device cannot make it; it says why).
  template <class T>
  static void CreateStructuredBuffer(ComputeDevice& device, ComputeBufferId& buffer, int count) {
    EnsureBuffer(device, buffer, count, GetStride<T>());
  }
  // The same for data.size() elements, then uploads data.
  template <class T>
  static void CreateStructuredBuffer(ComputeDevice& device, ComputeBufferId& buffer, std::span<const T> data) {
    CreateStructuredBuffer<T>(device, buffer, static_cast<int>(data.size()));
    if (buffer != 0) device.SetBufferData<T>(buffer, data);
  }
  // The previous, then binds the buffer to `nameID` of kernel kernelIndex.
  template <class T>
  static void CreateAndSetBuffer(ComputeDevice& device, ComputeBufferId& buffer, std::span<const T> data,
                                 ComputeProgramId cs, std::string_view nameID, int kernelIndex = 0) {
    CreateStructuredBuffer<T>(device, buffer, data);
    device.SetBuffer(cs, kernelIndex, nameID, buffer);
  }
  template <class T>
  static ComputeBufferId CreateAndSetBuffer(ComputeDevice& device, std::span<const T> data, ComputeProgramId cs,
                                            std::string_view nameID, int kernelIndex = 0) {
    ComputeBufferId buffer = 0;
    CreateAndSetBuffer<T>(device, buffer, data, cs, nameID, kernelIndex);
    return buffer;
  }
  // A buffer of length zeroed elements, bound to `nameID` of kernelIndex.
  template <class T>
  static void CreateAndSetBuffer(ComputeDevice& device, ComputeBufferId& buffer, int length, ComputeProgramId cs,
                                 std::string_view nameID, int kernelIndex = 0) {
    CreateStructuredBuffer<T>(device, buffer, length);
    device.SetBuffer(cs, kernelIndex, nameID, buffer);
  }
  template <class T>
  static ComputeBufferId CreateAndSetBuffer(ComputeDevice& device, int length, ComputeProgramId cs,
                                            std::string_view nameID, int kernelIndex = 0) {
    ComputeBufferId buffer = 0;
    CreateAndSetBuffer<T>(device, buffer, length, cs, nameID, kernelIndex);
    return buffer;
  }
  // Releases every buffer present; empty slots (0) are skipped. The
  // caller's slots keep their ids, which the device no longer knows.
  static void Release(ComputeDevice& device, std::span<const ComputeBufferId> buffers);
  static void Release(ComputeDevice& device, std::initializer_list<ComputeBufferId> buffers) {
    Release(device, std::span<const ComputeBufferId>(buffers.begin(), buffers.size()));
  }

  // ---- dispatch ----

  // The kernel's thread-group sizes; nothing for an unknown program or
  // kernel (the device reports it).
  static std::optional<ThreadGroupSize> GetThreadGroupSizes(ComputeDevice& device, ComputeProgramId compute,
                                                            int kernelIndex = 0);
  // Groups that cover the work items: ceil(items / size) per axis.
  static std::array<int, 3> GroupCounts(ThreadGroupSize size, int numIterationsX, int numIterationsY = 1,
                                        int numIterationsZ = 1);
  // Runs kernel kernelIndex over the given numbers of work items, in whole
  // groups (the kernel ignores items past the numbers). False when
  // nothing was queued.
  static bool Dispatch(ComputeDevice& device, ComputeProgramId cs, int numIterationsX, int numIterationsY = 1,
                       int numIterationsZ = 1, int kernelIndex = 0);

  // ---- textures ----

  static void CreateRenderTexture(ComputeDevice& device, ComputeTexture& texture, int width, int height);
  // A width x height read-write texture of the format, clamped at its
  // edges and read with filterMode; the one in the slot is kept when it is
  // on the device with that size, format and filter, and otherwise
  // released and replaced. Either way it takes the name.
  static void CreateRenderTexture(ComputeDevice& device, ComputeTexture& texture, int width, int height,
                                  TextureFilter filterMode, ImageFormat format, std::string_view name = "Unnamed");
  // A size x size x size read-write volume of volumeFormat, repeating at
  // its edges and read bilinearly; reused and named as above.
  static void CreateRenderTexture3D(ComputeDevice& device, ComputeTexture& texture, int size,
                                    std::string_view name = "Untitled");
  // Releases every texture present; empty slots are skipped and the
  // slots keep their ids.
  static void Release(ComputeDevice& device, std::initializer_list<const ComputeTexture*> textures);

  // The whole of source drawn over the whole of target (scaled with the
  // source's filter when the sizes differ; an exact copy when they match).
  static void CopyRenderTexture(ComputeContext& compute, const ComputeTexture& source, const ComputeTexture& target);
  // Each voxel of source within target's size into target ("Copy3D").
  static void CopyRenderTexture3D(ComputeContext& compute, const ComputeTexture& source, const ComputeTexture& target);
  // In place, output channel c takes the source channel the c-th argument
  // names, or 0 for Zero ("Swizzle").
  static void SwizzleTexture(ComputeContext& compute, const ComputeTexture& texture, Channel x, Channel y, Channel z,
                             Channel w);
  // Every texel to zero ("ClearTexture").
  static void ClearRenderTexture(ComputeContext& compute, const ComputeTexture& source);
  // Rescales every channel of every texel so that the smallest value
  // becomes 0 and the largest 1 ("NormalizeTexture"). The largest is
  // taken as at least 0, as its gathering starts there; a texture of one
  // value becomes all 0.
  static void NormalizeRenderTexture(ComputeContext& compute, const ComputeTexture& source);

  // ---- other ----

  // Value i at index 4 * i, the three floats after it 0: a float array as
  // a uniform block of 4-float slots holds it.
  static std::vector<float> PackFloats(std::span<const float> values);

  // Sets the program's parameters from the listed fields of settings (see
  // shader_fields.h), in order, each under prefix + field name + suffix:
  // 2-, 3- and 4-float vectors as 4-vectors (missing components 0), int as
  // an integer, float as a float, bool as a boolean. A field of any other
  // type is reported ("Type double not implemented") and skipped.
  template <ListsFields T>
  static void SetParams(const T& settings, ComputeDevice& device, ComputeProgramId shader,
                        std::string_view variableNamePrefix = "", std::string_view variableNameSuffix = "") {
    ForEachField(settings, [&](std::string_view field, const auto& value) {
      SetParam(device, shader, ParamName(variableNamePrefix, field, variableNameSuffix), value);
    });
  }

  // One-hot mask of a channel; Zero and values outside the enumeration
  // give all zeros.
  static Vec4 ChannelToMask(Channel channel);

  // Loads the named program from the library onto the device into an
  // empty slot; a slot that holds a valid program is left as it is. A
  // program the library lacks (or the device cannot build) leaves the slot
  // empty (the library and the device report why). True when the slot
  // holds a program.
  static bool LoadComputeShader(ComputeContext& compute, ComputeProgramId& shader, std::string_view name);

 private:
  static bool CheckIfCanRunInEditMode() { return true; }
  static void EnsureBuffer(ComputeDevice& device, ComputeBufferId& buffer, int count, int stride);
  static std::string ParamName(std::string_view prefix, std::string_view field, std::string_view suffix);

  template <class V>
  static void SetParam(ComputeDevice& device, ComputeProgramId shader, const std::string& name, const V& value) {
    if constexpr (std::is_same_v<V, Vec4>) {
      device.SetVector(shader, name, value);
    } else if constexpr (std::is_same_v<V, Vec3>) {
      device.SetVector(shader, name, Vec4{value.x, value.y, value.z, 0.0f});
    } else if constexpr (std::is_same_v<V, Vec2>) {
      device.SetVector(shader, name, Vec4{value.x, value.y, 0.0f, 0.0f});
    } else if constexpr (std::is_same_v<V, int>) {
      device.SetInt(shader, name, value);
    } else if constexpr (std::is_same_v<V, float>) {
      device.SetFloat(shader, name, value);
    } else if constexpr (std::is_same_v<V, bool>) {
      device.SetBool(shader, name, value);
    } else {
      std::string line = "Type ";
      line += TypeName<V>();
      line += " not implemented";
      LogInfo(line);
    }
  }
};

}  // namespace fc
