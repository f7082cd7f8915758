#include "platform/render/compute_device.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace fc {

namespace {

// The most groups one dispatch may ask for along an axis on GL ES 3.1.
constexpr int kMaxGroupCount = 65535;
// The most bytes one buffer or texels one image may have: well within
// what a phone gives, and far past what the game needs.
constexpr long long kMaxBufferBytes = 512LL * 1024 * 1024;
constexpr long long kMaxImageTexels = 64LL * 1024 * 1024;

const char* KindName(ComputeParameterKind kind) {
  switch (kind) {
    case ComputeParameterKind::Int:
      return "an integer";
    case ComputeParameterKind::IntArray:
      return "an integer array";
    case ComputeParameterKind::Float:
      return "a float";
    case ComputeParameterKind::Bool:
      return "a boolean";
    case ComputeParameterKind::Vector:
      return "a 4-vector";
    case ComputeParameterKind::Buffer:
      return "a buffer";
    case ComputeParameterKind::Image:
    case ComputeParameterKind::Sampler:
      return "an image";
    case ComputeParameterKind::Other:
      break;
  }
  return "not settable";
}

bool KindAccepts(ComputeParameterKind declared, ComputeParameterKind asked) {
  if (asked == ComputeParameterKind::Image) {
    return declared == ComputeParameterKind::Image || declared == ComputeParameterKind::Sampler;
  }
  return declared == asked;
}

}  // namespace

int ImageChannels(ImageFormat format) { return format == ImageFormat::R32F ? 1 : 4; }

bool ImageDescriptorIsUsable(const ComputeImageDescriptor& d) {
  if (d.width <= 0 || d.height <= 0 || d.depth <= 0) return false;
  if (d.dimension == ImageDimension::Image2D && d.depth != 1) return false;
  return static_cast<long long>(d.width) * d.height * d.depth <= kMaxImageTexels;
}

ComputeDevice::ComputeDevice() = default;
ComputeDevice::~ComputeDevice() = default;

// ---- programs ----

ComputeProgramId ComputeDevice::CreateProgram(const ComputeProgramSource& source) {
  if (source.kernels.empty()) {
    LogError("compute program \"" + OneLineText(source.name) + "\" has no kernel");
    return 0;
  }
  std::string error;
  const std::uint32_t built = BuildProgram(source, &error);
  if (built == 0) {
    LogError("compute program \"" + OneLineText(source.name) + "\" cannot run: " + error);
    return 0;
  }
  const ComputeProgramId id = nextId_++;
  ProgramState& state = programs_[id];
  state.source = std::make_shared<const ComputeProgramSource>(source);
  state.backendProgram = built;
  ++backendProgramUsers_[built];
  return id;
}

ComputeProgramId ComputeDevice::CopyProgram(ComputeProgramId program) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) {
    LogError("CopyProgram: no compute program " + FormatInt(program));
    return 0;
  }
  const ComputeProgramId id = nextId_++;
  ProgramState copy = found->second;  // the map may move: copy first
  ++backendProgramUsers_[copy.backendProgram];
  programs_.emplace(id, std::move(copy));
  return id;
}

void ComputeDevice::ReleaseProgram(ComputeProgramId program) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) return;
  ReleaseProgramState(found->second);
  programs_.erase(found);
}

void ComputeDevice::ReleaseProgramState(ProgramState& state) {
  const auto users = backendProgramUsers_.find(state.backendProgram);
  if (users != backendProgramUsers_.end() && --users->second == 0) {
    backendProgramUsers_.erase(users);
    DropProgram(state.backendProgram);
  }
}

bool ComputeDevice::IsProgramValid(ComputeProgramId program) const { return programs_.count(program) != 0; }

const ComputeDevice::ProgramState* ComputeDevice::FindProgram(ComputeProgramId program) const {
  const auto found = programs_.find(program);
  return found == programs_.end() ? nullptr : &found->second;
}

int ComputeDevice::KernelCount(ComputeProgramId program) const {
  const ProgramState* state = FindProgram(program);
  return state ? static_cast<int>(state->source->kernels.size()) : 0;
}

int ComputeDevice::FindKernel(ComputeProgramId program, std::string_view kernel) const {
  const ProgramState* state = FindProgram(program);
  return state ? state->source->FindKernel(kernel) : -1;
}

std::optional<ThreadGroupSize> ComputeDevice::ThreadGroupSizes(ComputeProgramId program, int kernel) const {
  const ProgramState* state = FindProgram(program);
  if (!state) {
    LogError("ThreadGroupSizes: no compute program " + FormatInt(program));
    return std::nullopt;
  }
  if (kernel < 0 || kernel >= static_cast<int>(state->source->kernels.size())) {
    LogError("ThreadGroupSizes: compute program \"" + OneLineText(state->source->name) + "\" has no kernel " +
             FormatInt(kernel));
    return std::nullopt;
  }
  return state->source->kernels[static_cast<size_t>(kernel)].groupSize;
}

const ComputeProgramSource* ComputeDevice::ProgramSource(ComputeProgramId program) const {
  const ProgramState* state = FindProgram(program);
  return state ? state->source.get() : nullptr;
}

// ---- parameters ----

void ComputeDevice::ReportOnce(ComputeProgramId program, std::string_view name, const std::string& line) {
  if (reported_.emplace(program, std::string(name)).second) LogError(line);
}

ComputeDevice::ProgramState* ComputeDevice::FindProgramToSet(ComputeProgramId program, std::string_view name,
                                                             ComputeParameterKind kind) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) {
    ReportOnce(program, name,
               "compute parameter \"" + OneLineText(name) + "\": no compute program " + FormatInt(program));
    return nullptr;
  }
  ProgramState& state = found->second;
  const ComputeParameter* parameter = state.source->FindParameter(name);
  if (!parameter) {
    ReportOnce(
        program, name,
        "compute program \"" + OneLineText(state.source->name) + "\" has no parameter \"" + OneLineText(name) + "\"");
    return nullptr;
  }
  if (!KindAccepts(parameter->kind, kind)) {
    ReportOnce(program, name,
               "compute program \"" + OneLineText(state.source->name) + "\": \"" + OneLineText(name) + "\" is " +
                   KindName(parameter->kind) + ", not " + KindName(kind));
    return nullptr;
  }
  return &state;
}

void ComputeDevice::SetInt(ComputeProgramId program, std::string_view name, int value) {
  if (ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Int)) {
    state->numbers.insert_or_assign(std::string(name), value);
  }
}

void ComputeDevice::SetInts(ComputeProgramId program, std::string_view name, std::span<const int> values) {
  if (ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::IntArray)) {
    // As GL takes an array: the declared length at most.
    const std::span<const int> kept =
        values.first(std::min(values.size(), static_cast<size_t>(state->source->FindParameter(name)->arraySize)));
    state->numbers.insert_or_assign(std::string(name), std::vector<int>(kept.begin(), kept.end()));
  }
}

void ComputeDevice::SetFloat(ComputeProgramId program, std::string_view name, float value) {
  if (ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Float)) {
    state->numbers.insert_or_assign(std::string(name), value);
  }
}

void ComputeDevice::SetBool(ComputeProgramId program, std::string_view name, bool value) {
  if (ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Bool)) {
    state->numbers.insert_or_assign(std::string(name), value);
  }
}

void ComputeDevice::SetVector(ComputeProgramId program, std::string_view name, Vec4 value) {
  if (ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Vector)) {
    state->numbers.insert_or_assign(std::string(name), value);
  }
}

void ComputeDevice::SetBuffer(ComputeProgramId program, int kernel, std::string_view name, ComputeBufferId buffer) {
  ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Buffer);
  if (!state) return;
  if (kernel < 0 || kernel >= static_cast<int>(state->source->kernels.size())) {
    LogError("SetBuffer \"" + OneLineText(name) + "\": compute program \"" + OneLineText(state->source->name) +
             "\" has no kernel " + FormatInt(kernel));
    return;
  }
  if (buffers_.count(buffer) == 0) {
    LogError("SetBuffer \"" + OneLineText(name) + "\": no buffer " + FormatInt(buffer));
    return;
  }
  state->buffers.insert_or_assign({kernel, std::string(name)}, buffer);
}

void ComputeDevice::SetImage(ComputeProgramId program, int kernel, std::string_view name, ComputeImageId image) {
  ProgramState* state = FindProgramToSet(program, name, ComputeParameterKind::Image);
  if (!state) return;
  if (kernel < 0 || kernel >= static_cast<int>(state->source->kernels.size())) {
    LogError("SetImage \"" + OneLineText(name) + "\": compute program \"" + OneLineText(state->source->name) +
             "\" has no kernel " + FormatInt(kernel));
    return;
  }
  const auto found = images_.find(image);
  if (found == images_.end()) {
    LogError("SetImage \"" + OneLineText(name) + "\": no image " + FormatInt(image));
    return;
  }
  const bool is3D = found->second.dimension == ImageDimension::Image3D;
  if (state->source->FindParameter(name)->is3D != is3D) {
    LogError("SetImage \"" + OneLineText(name) + "\": the kernel declares a " +
             (is3D ? std::string("2D image, not a 3D one") : std::string("3D image, not a 2D one")));
    return;
  }
  const ComputeParameter& declared = *state->source->FindParameter(name);
  if (declared.kind == ComputeParameterKind::Image && declared.format != found->second.format) {
    LogError("SetImage \"" + OneLineText(name) + "\": the kernel declares another format than the image's");
    return;
  }
  state->images.insert_or_assign({kernel, std::string(name)}, image);
}

// ---- buffers ----

ComputeBufferId ComputeDevice::CreateBuffer(int count, int stride, ComputeBufferKind kind) {
  if (count <= 0 || stride <= 0 || stride % 4 != 0 || static_cast<long long>(count) * stride > kMaxBufferBytes) {
    LogError("CreateBuffer: cannot make " + FormatInt(count) + " elements of " + FormatInt(stride) +
             " bytes (a positive count, a stride that is a positive multiple of 4)");
    return 0;
  }
  if (kind == ComputeBufferKind::IndirectArguments &&
      static_cast<long long>(count) * stride < static_cast<long long>(sizeof(IndexedIndirectArguments))) {
    LogError("CreateBuffer: indirect arguments need at least 20 bytes");
    return 0;
  }
  const ComputeBufferId id = nextId_++;
  const BufferInfo info{count, stride, kind};
  buffers_.emplace(id, info);
  MakeBuffer(id, info);
  return id;
}

bool ComputeDevice::SetBufferBytes(ComputeBufferId buffer, std::span<const std::byte> bytes, int firstElement) {
  const auto found = buffers_.find(buffer);
  if (found == buffers_.end()) {
    LogError("SetBufferData: no buffer " + FormatInt(buffer));
    return false;
  }
  const BufferInfo& info = found->second;
  const auto stride = static_cast<size_t>(info.stride);
  if (firstElement < 0 || bytes.size() % stride != 0 ||
      static_cast<size_t>(firstElement) + bytes.size() / stride > static_cast<size_t>(info.count)) {
    LogError("SetBufferData: " + FormatInt(static_cast<long long>(bytes.size())) + " bytes from element " +
             FormatInt(firstElement) + " do not fit buffer " + FormatInt(buffer) + " (" + FormatInt(info.count) +
             " x " + FormatInt(info.stride) + " bytes)");
    return false;
  }
  if (!bytes.empty()) WriteBuffer(buffer, static_cast<size_t>(firstElement) * stride, bytes);
  return true;
}

bool ComputeDevice::CopyBuffer(ComputeBufferId source, ComputeBufferId target) {
  const BufferInfo* from = FindBuffer(source);
  const BufferInfo* to = FindBuffer(target);
  if (!from || !to) {
    LogError("CopyBuffer: no buffer " + FormatInt(from ? target : source));
    return false;
  }
  const auto bytes = static_cast<size_t>(from->count) * static_cast<size_t>(from->stride);
  if (static_cast<size_t>(to->count) * static_cast<size_t>(to->stride) < bytes) {
    LogError("CopyBuffer: buffer " + FormatInt(target) + " is smaller than buffer " + FormatInt(source));
    return false;
  }
  CopyBufferBytes(source, target, bytes);
  return true;
}

void ComputeDevice::ReleaseBuffer(ComputeBufferId buffer) {
  if (buffers_.erase(buffer) == 0) return;
  // Bindings that still name it would bind nothing: drop them.
  for (auto& [id, state] : programs_) {
    std::erase_if(state.buffers, [buffer](const auto& binding) { return binding.second == buffer; });
  }
  DropBuffer(buffer);
}

bool ComputeDevice::IsBufferValid(ComputeBufferId buffer) const { return buffers_.count(buffer) != 0; }

const ComputeDevice::BufferInfo* ComputeDevice::FindBuffer(ComputeBufferId buffer) const {
  const auto found = buffers_.find(buffer);
  return found == buffers_.end() ? nullptr : &found->second;
}

int ComputeDevice::BufferCount(ComputeBufferId buffer) const {
  const BufferInfo* info = FindBuffer(buffer);
  return info ? info->count : 0;
}

int ComputeDevice::BufferStride(ComputeBufferId buffer) const {
  const BufferInfo* info = FindBuffer(buffer);
  return info ? info->stride : 0;
}

ComputeBufferKind ComputeDevice::BufferKind(ComputeBufferId buffer) const {
  const BufferInfo* info = FindBuffer(buffer);
  return info ? info->kind : ComputeBufferKind::Structured;
}

// ---- images ----

ComputeImageId ComputeDevice::CreateImage(const ComputeImageDescriptor& descriptor) {
  if (!ImageDescriptorIsUsable(descriptor)) {
    LogError("CreateImage: cannot make an image of " + FormatInt(descriptor.width) + " x " +
             FormatInt(descriptor.height) + " x " + FormatInt(descriptor.depth) +
             " (positive sizes, depth 1 in 2D, at most " + FormatInt(kMaxImageTexels) + " texels)");
    return 0;
  }
  const ComputeImageId id = nextId_++;
  images_.emplace(id, descriptor);
  MakeImage(id, descriptor);
  return id;
}

bool ComputeDevice::WriteImage(ComputeImageId image, std::span<const float> texels) {
  const auto found = images_.find(image);
  if (found == images_.end()) {
    LogError("WriteImage: no image " + FormatInt(image));
    return false;
  }
  const ComputeImageDescriptor& d = found->second;
  const auto expected = static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * static_cast<size_t>(d.depth) *
                        static_cast<size_t>(ImageChannels(d.format));
  if (texels.size() != expected) {
    LogError("WriteImage: image " + FormatInt(image) + " takes " + FormatInt(static_cast<long long>(expected)) +
             " floats, not " + FormatInt(static_cast<long long>(texels.size())));
    return false;
  }
  WriteImageTexels(image, texels);
  return true;
}

std::vector<float> ComputeDevice::ReadImage(ComputeImageId image) {
  if (images_.count(image) == 0) {
    LogError("ReadImage: no image " + FormatInt(image));
    return {};
  }
  return ReadImageTexels(image);
}

void ComputeDevice::ReleaseImage(ComputeImageId image) {
  if (images_.erase(image) == 0) return;
  for (auto& [id, state] : programs_) {
    std::erase_if(state.images, [image](const auto& binding) { return binding.second == image; });
  }
  DropImage(image);
}

bool ComputeDevice::IsImageValid(ComputeImageId image) const { return images_.count(image) != 0; }

std::optional<ComputeImageDescriptor> ComputeDevice::ImageDescriptor(ComputeImageId image) const {
  const auto found = images_.find(image);
  if (found == images_.end()) return std::nullopt;
  return found->second;
}

// ---- work ----

bool ComputeDevice::Dispatch(ComputeProgramId program, int kernel, int groupsX, int groupsY, int groupsZ) {
  const ProgramState* state = FindProgram(program);
  if (!state) {
    LogError("Dispatch: no compute program " + FormatInt(program));
    return false;
  }
  if (kernel < 0 || kernel >= static_cast<int>(state->source->kernels.size())) {
    ReportOnce(
        program, "#kernel" + FormatInt(kernel),
        "Dispatch: compute program \"" + OneLineText(state->source->name) + "\" has no kernel " + FormatInt(kernel));
    return false;
  }
  const std::array<int, 3> groups{groupsX, groupsY, groupsZ};
  for (const int count : groups) {
    if (count < 0 || count > kMaxGroupCount) {
      LogError("Dispatch of \"" + OneLineText(state->source->name) + "\": group counts must be 0.." +
               FormatInt(kMaxGroupCount) + ", not " + FormatInt(count));
      return false;
    }
  }
  if (groupsX == 0 || groupsY == 0 || groupsZ == 0) return false;
  // A kernel never runs with a buffer or image it uses left unset: the GPU
  // would read and write whatever is bound there.
  const ComputeKernel& code = state->source->kernels[static_cast<size_t>(kernel)];
  for (const std::string& used : code.uses) {
    const auto key = std::make_pair(kernel, used);
    if (state->buffers.count(key) != 0 || state->images.count(key) != 0) continue;
    ReportOnce(program, "#unset " + FormatInt(kernel) + " " + used,
               "Dispatch of \"" + OneLineText(state->source->name) + "\" kernel " + FormatInt(kernel) + " (" +
                   OneLineText(code.name) + "): \"" + OneLineText(used) + "\" is not set; nothing runs");
    return false;
  }
  RunDispatch(*state, kernel, groups);
  ++dispatchesThisFrame_;
  return true;
}

FenceId ComputeDevice::InsertFence() {
  const FenceId fence = nextFence_++;
  fenceFrames_.emplace(fence, framesEnded_);
  StartFence(fence);
  return fence;
}

bool ComputeDevice::FenceDone(FenceId fence) {
  const auto found = fenceFrames_.find(fence);
  // Fences are done in order: one no longer listed was done before.
  if (found == fenceFrames_.end()) return fence < nextFence_;
  if (framesEnded_ < found->second + static_cast<std::uint64_t>(kReadbackFrames)) return false;
  if (!FenceSignalled(fence)) return false;
  fenceFrames_.erase(fenceFrames_.begin(), std::next(found));
  return true;
}

ReadbackId ComputeDevice::RequestReadback(ComputeBufferId buffer) {
  if (buffers_.count(buffer) == 0) {
    LogError("RequestReadback: no buffer " + FormatInt(buffer));
    return 0;
  }
  const ReadbackId id = nextId_++;
  readbacks_.emplace(id, Readback{false, framesEnded_, {}});
  StartReadback(id, buffer);
  return id;
}

bool ComputeDevice::ReadbackDone(ReadbackId readback) {
  const auto found = readbacks_.find(readback);
  if (found == readbacks_.end()) return false;
  Readback& r = found->second;
  if (r.done) return true;
  if (framesEnded_ < r.requestedAt + static_cast<std::uint64_t>(kReadbackFrames)) return false;
  std::optional<std::vector<std::byte>> data = PollReadback(readback);
  if (!data) return false;
  r.data = std::move(*data);
  r.done = true;
  ++stats_.readbacksCompleted;
  return true;
}

std::span<const std::byte> ComputeDevice::ReadbackData(ReadbackId readback) const {
  const auto found = readbacks_.find(readback);
  if (found == readbacks_.end() || !found->second.done) return {};
  return found->second.data;
}

std::vector<std::uint32_t> ComputeDevice::ReadbackUints(ReadbackId readback) const {
  const std::span<const std::byte> bytes = ReadbackData(readback);
  std::vector<std::uint32_t> values(bytes.size() / sizeof(std::uint32_t));
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(std::uint32_t));
  return values;
}

void ComputeDevice::ReleaseReadback(ReadbackId readback) {
  const auto found = readbacks_.find(readback);
  if (found == readbacks_.end()) return;
  if (!found->second.done) DropReadback(readback);
  readbacks_.erase(found);
}

int ComputeDevice::pendingReadbacks() const {
  return static_cast<int>(
      std::count_if(readbacks_.begin(), readbacks_.end(), [](const auto& entry) { return !entry.second.done; }));
}

void ComputeDevice::EndFrame() {
  FrameEnded();
  ++framesEnded_;
  stats_.dispatches = dispatchesThisFrame_;
  dispatchesThisFrame_ = 0;
}

}  // namespace fc
