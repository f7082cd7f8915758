#pragma once
// The compute device on OpenGL ES 3.1, on the context current when it is
// made (the GL render device owns one and draws from its buffers). Built
// only where the build has the ES 3.1 calls (FC_GL_ES31, gl_api.h).
//
// - Kernels: one compute program per kernel (compute_program.h gives the
//   text); uniforms are looked up once per program and set from the
//   program object's parameters at each Dispatch, so copies of a program
//   share the compiled kernels.
// - Buffers are shader storage buffers bound at their declared bindings;
//   images are immutable textures bound to image units at their declared
//   bindings (read-write, whole volume for 3D); samplers take texture
//   units from 0 in the order of the file. 32-bit float images sample
//   with nearest filtering on devices without GL_OES_texture_float_linear.
// - Every dispatch ends with a memory barrier over all kinds of access, so
//   later dispatches, copies, draws and read-backs see what it wrote.
// - Read-back: glCopyBufferSubData into a buffer of its own (a spare one
//   of the same size from an earlier read-back when there is one) and a fence;
//   polled with glClientWaitSync and a timeout of 0; the copy is mapped
//   (glMapBufferRange) only once the fence has signalled, so the CPU never
//   waits; and not before kReadbackFrames EndFrames, as on the CPU, so a
//   GPU that keeps up gives the same frames. ReadImage alone waits (tests
//   and tools).
// - Keep-alive: a released buffer or image that work has used gets a fence
//   and is deleted once that fence has signalled; released programs wait
//   the same way.
//
// The destructor frees every GL object; the context must still be current.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/compute_device.h"

namespace fc {

class GlComputeDevice : public ComputeDevice {
 public:
  // Whether the current context runs compute shaders: GL ES 3.1 or newer
  // with work groups of some size.
  static bool ContextHasCompute();
  // Null, with one line in *error, when the current context has no compute
  // (not GL ES 3.1 or newer).
  static std::unique_ptr<GlComputeDevice> Create(std::string* error);
  ~GlComputeDevice() override;

  std::string name() const override { return "gl"; }

  // The GL buffer of a live buffer (0 for none), for draws that read it;
  // the buffer counts as used by the work queued next.
  unsigned BufferForDraw(ComputeBufferId buffer);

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
  void FrameEnded() override;
  void WaitForQueuedWork() override;

 private:
  struct Uniform {
    int location = -1;
    unsigned type = 0;  // GL_INT, GL_UNSIGNED_INT, GL_FLOAT, GL_BOOL, GL_FLOAT_VEC4, sampler types
    int size = 1;       // array elements
    int slot = -1;      // the parameter's slot in the program, -1 for a uniform no one sets
  };
  struct Kernel {
    unsigned program = 0;
    std::unordered_map<std::string, Uniform> uniforms;  // active ones, arrays without "[0]"
  };
  struct Program {
    std::vector<Kernel> kernels;
  };
  struct Buffer {
    unsigned name = 0;
    std::size_t bytes = 0;
    bool used = false;  // by queued work since it was made
  };
  struct Image {
    unsigned name = 0;
    unsigned target = 0;  // GL_TEXTURE_2D or GL_TEXTURE_3D
    bool used = false;
  };
  struct Readback {
    ReadbackId id = 0;
    unsigned copy = 0;      // the buffer copied into
    void* fence = nullptr;  // a GLsync
    std::size_t bytes = 0;
  };
  // A read-back's copy buffer once its data has been taken, kept for the
  // next read-back of the same size.
  struct SpareCopy {
    unsigned copy = 0;
    std::size_t bytes = 0;
  };
  // GL objects released while queued work may still use them.
  struct Released {
    void* fence = nullptr;
    std::vector<unsigned> buffers;
    std::vector<unsigned> textures;
    std::vector<unsigned> programs;
  };

  GlComputeDevice() = default;
  void Bury(Released released);  // fenced now, deleted once the fence has signalled
  void FreeSignalled();
  bool BuildImageReaders(std::string* error);

  std::map<std::uint32_t, Program> programs_;
  std::uint32_t nextProgram_ = 1;
  std::map<ComputeBufferId, Buffer> buffers_;
  std::map<ComputeImageId, Image> images_;
  std::vector<Readback> readbacks_;  // few at a time: looked up in order
  std::vector<SpareCopy> spareCopies_;
  std::map<FenceId, void*> fences_;
  std::vector<Released> graveyard_;
  unsigned imageReader2D_ = 0;  // copy an image's texels into a buffer
  unsigned imageReader3D_ = 0;
  unsigned nearestSampler_ = 0;
  bool floatLinear_ = false;  // GL_OES_texture_float_linear: 32-bit float images filter linearly
};

}  // namespace fc
