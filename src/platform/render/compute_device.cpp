/*
 * Keeps the records of compute programs, buffers, images, fences and read-backs, checks requests
 * against them and passes accepted work to the backend's functions. Parameter values and bindings
 * are stored in a program's state as they are set, and reach the backend together when Dispatch
 * calls RunDispatch. Programs, buffers, images and read-backs take their ids from one counter, and
 * 0 stands for none. Fences and read-backs finish only when polled, and not before EndFrame has
 * been called a set number of times.
 */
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

// Words for the message in CheckSlotKind, article included, so that they fit both halves: "is a
// float, not an integer". Images and samplers share one wording because SetImage sets both.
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

// SetImage asks for Image and may fill a sampler too; other kinds must match exactly. No setter
// asks for Other, so such a parameter cannot be set.
bool KindAccepts(ComputeParameterKind declared, ComputeParameterKind asked) {
  if (asked == ComputeParameterKind::Image) {
    return declared == ComputeParameterKind::Image || declared == ComputeParameterKind::Sampler;
  }
  return declared == asked;
}

}  // namespace

// Floats per texel, as WriteImage counts them: one for R32F, four for the other formats.
int ImageChannels(ImageFormat format) { return format == ImageFormat::R32F ? 1 : 4; }

bool ImageDescriptorIsUsable(const ComputeImageDescriptor& d) {
  if (d.width <= 0 || d.height <= 0 || d.depth <= 0) return false;
  // A 2D image has exactly one layer; a larger depth is refused, not ignored.
  if (d.dimension == ImageDimension::Image2D && d.depth != 1) return false;
  // The limit itself is allowed: 8192 x 8192 x 1 is exactly 64 * 1024 * 1024 texels and passes.
  return static_cast<long long>(d.width) * d.height * d.depth <= kMaxImageTexels;
}

ComputeDevice::ComputeDevice() = default;
ComputeDevice::~ComputeDevice() = default;

// ---- programs ----

ComputeProgramId ComputeDevice::CreateProgram(const ComputeProgramSource& source) {
  // Refused before the backend is asked to build anything.
  if (source.kernels.empty()) {
    LogError("compute program \"" + OneLineText(source.name) + "\" has no kernel");
    return 0;
  }
  std::string error;
  // 0 means the build failed, with the reason in error. No id is used up and nothing is recorded
  // in that case.
  const std::uint32_t built = BuildProgram(source, &error);
  if (built == 0) {
    LogError("compute program \"" + OneLineText(source.name) + "\" cannot run: " + error);
    return 0;
  }
  const ComputeProgramId id = nextId_++;
  ProgramState& state = programs_[id];
  // Copies of the program share this constant source. Slots are indexes into its parameters, so
  // they stay valid for as long as it lives.
  state.source = std::make_shared<const ComputeProgramSource>(source);
  state.backendProgram = built;
  // One number per parameter, shared by all kernels and empty until it is set.
  state.numbers.resize(source.parameters.size());
  // A flat table with a row per kernel and a column per parameter, 0 meaning nothing is bound.
  // With 5 parameters, kernel 1 and slot 3 meet at 1 * 5 + 3 = 8.
  state.bound.assign(source.kernels.size() * source.parameters.size(), 0);
  // Counts the programs that use this backend program, so that ReleaseProgramState knows when the
  // last one goes.
  ++backendProgramUsers_[built];
  return id;
}

// The copy shares the source and the backend program but has its own numbers and bindings. It
// starts with the values set so far; later changes to either program do not show in the other.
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

// An unknown or already released id is ignored without a message.
void ComputeDevice::ReleaseProgram(ComputeProgramId program) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) return;
  ReleaseProgramState(found->second);
  programs_.erase(found);
}

// Drops the backend program with its last user. A program with one copy has a count of 2: the
// first release leaves 1, the second reaches 0 and drops it.
void ComputeDevice::ReleaseProgramState(ProgramState& state) {
  const auto users = backendProgramUsers_.find(state.backendProgram);
  if (users != backendProgramUsers_.end() && --users->second == 0) {
    backendProgramUsers_.erase(users);
    DropProgram(state.backendProgram);
  }
}

bool ComputeDevice::IsProgramValid(ComputeProgramId program) const { return programs_.count(program) != 0; }

// The pointer leads into the map, so do not keep it across creating, copying or releasing a
// program.
const ComputeDevice::ProgramState* ComputeDevice::FindProgram(ComputeProgramId program) const {
  const auto found = programs_.find(program);
  return found == programs_.end() ? nullptr : &found->second;
}

int ComputeDevice::KernelCount(ComputeProgramId program) const {
  const ProgramState* state = FindProgram(program);
  return state ? static_cast<int>(state->source->kernels.size()) : 0;
}

// An unknown program gives -1, an index that Dispatch and the setters refuse.
int ComputeDevice::FindKernel(ComputeProgramId program, std::string_view kernel) const {
  const ProgramState* state = FindProgram(program);
  return state ? state->source->FindKernel(kernel) : -1;
}

// Logs a bad program or kernel and returns no value, so a caller must check before working out
// group counts from it.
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

// Points into the source held by the program and its copies; it is good until the last of them is
// released.
const ComputeProgramSource* ComputeDevice::ProgramSource(ComputeProgramId program) const {
  const ProgramState* state = FindProgram(program);
  return state ? state->source.get() : nullptr;
}

// ---- parameters ----

int ComputeDevice::ProgramState::Slot(std::string_view name) const {
  const ComputeParameter* parameter = source->FindParameter(name);
  // The slot is the parameter's distance from the start of the list, which works because
  // FindParameter points into that same list.
  return parameter ? static_cast<int>(parameter - source->parameters.data()) : -1;
}

// Null both for a slot out of range, such as the -1 from Slot, and for a number not set yet.
const ComputeNumber* ComputeDevice::ProgramState::Number(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= numbers.size() || !numbers[static_cast<size_t>(slot)]) return nullptr;
  return &*numbers[static_cast<size_t>(slot)];
}

std::uint32_t ComputeDevice::ProgramState::Bound(int kernel, int slot) const {
  // Taking negative indexes as unbound lets Dispatch pass on the result of Slot unchecked: a name
  // without a parameter then counts as not set.
  if (slot < 0 || kernel < 0) return 0;
  const size_t at = static_cast<size_t>(kernel) * source->parameters.size() + static_cast<size_t>(slot);
  return at < bound.size() ? bound[at] : 0;
}

// Checks nothing: the caller must have verified kernel and slot first, as SetBuffer and SetImage
// do.
std::uint32_t& ComputeDevice::ProgramState::BoundAt(int kernel, int slot) {
  return bound[static_cast<size_t>(kernel) * source->parameters.size() + static_cast<size_t>(slot)];
}

// The set takes a pair of program and name once, and only a new pair logs. This keeps a mistake
// repeated each frame from flooding the log, but a different mistake under the same name stays
// silent too.
void ComputeDevice::ReportOnce(ComputeProgramId program, std::string_view name, const std::string& line) {
  if (reported_.emplace(program, std::string(name)).second) LogError(line);
}

// The last check for both forms of FindSlotToSet. A refusal is an empty result, whose null state
// tells the setter to do nothing.
ComputeDevice::SlotToSet ComputeDevice::CheckSlotKind(ComputeProgramId program, ProgramState& state, int slot,
                                                      ComputeParameterKind kind) {
  const ComputeParameter& parameter = state.source->parameters[static_cast<size_t>(slot)];
  if (!KindAccepts(parameter.kind, kind)) {
    ReportOnce(program, parameter.name,
               "compute program \"" + OneLineText(state.source->name) + "\": \"" + OneLineText(parameter.name) +
                   "\" is " + KindName(parameter.kind) + ", not " + KindName(kind));
    return {};
  }
  return {&state, slot};
}

// Checks the program, then the name, then the kind, and stops at the first that fails. The result
// points into the program's state and is meant for immediate use.
ComputeDevice::SlotToSet ComputeDevice::FindSlotToSet(ComputeProgramId program, std::string_view name,
                                                      ComputeParameterKind kind) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) {
    ReportOnce(program, name,
               "compute parameter \"" + OneLineText(name) + "\": no compute program " + FormatInt(program));
    return {};
  }
  ProgramState& state = found->second;
  const int slot = state.Slot(name);
  if (slot < 0) {
    ReportOnce(
        program, name,
        "compute program \"" + OneLineText(state.source->name) + "\" has no parameter \"" + OneLineText(name) + "\"");
    return {};
  }
  return CheckSlotKind(program, state, slot, kind);
}

// Saves the search by name, but the index must be checked instead. A slot taken from another
// program passes if it is in range and the kind matches, so use slots only with the program they
// came from or its copies.
ComputeDevice::SlotToSet ComputeDevice::FindSlotToSet(ComputeProgramId program, ComputeParameterSlot slot,
                                                      ComputeParameterKind kind) {
  const auto found = programs_.find(program);
  // Reported once per program and slot; the text is made only then.
  auto key = [&slot] {
    std::string text = "#slot ";
    text += FormatInt(slot.index);
    return text;
  };
  if (found == programs_.end()) {
    ReportOnce(program, key(),
               "compute parameter slot " + FormatInt(slot.index) + ": no compute program " + FormatInt(program));
    return {};
  }
  ProgramState& state = found->second;
  if (!slot.valid() || static_cast<size_t>(slot.index) >= state.source->parameters.size()) {
    ReportOnce(
        program, key(),
        "compute program \"" + OneLineText(state.source->name) + "\" has no parameter slot " + FormatInt(slot.index));
    return {};
  }
  return CheckSlotKind(program, state, slot.index, kind);
}

// Lets a caller look a name up once and then set by slot. An unknown name is reported here
// already.
ComputeParameterSlot ComputeDevice::ParameterSlot(ComputeProgramId program, std::string_view name) {
  const auto found = programs_.find(program);
  if (found == programs_.end()) {
    ReportOnce(program, name,
               "compute parameter \"" + OneLineText(name) + "\": no compute program " + FormatInt(program));
    return {};
  }
  const int slot = found->second.Slot(name);
  if (slot < 0) {
    ReportOnce(program, name,
               "compute program \"" + OneLineText(found->second.source->name) + "\" has no parameter \"" +
                   OneLineText(name) + "\"");
  }
  // May carry -1 for an unknown name; the setters that take a slot refuse it.
  return {slot};
}

namespace {

// Keeps the number in its slot; an integer array goes into the storage the
// slot already holds, so setting the same array again allocates nothing.
void StoreNumber(std::optional<ComputeNumber>& slot, std::span<const int> values) {
  // Reuse works only if the slot already holds an array; on the first set it is empty and a new
  // vector is made below.
  if (slot) {
    if (auto* kept = std::get_if<std::vector<int>>(&*slot)) {
      kept->assign(values.begin(), values.end());
      return;
    }
  }
  slot = std::vector<int>(values.begin(), values.end());
}

// For single values. A span goes to the overload above, since a plain function is preferred to a
// template that matches equally well.
template <typename T>
void StoreNumber(std::optional<ComputeNumber>& slot, T value) {
  slot = value;
}

}  // namespace

// Like the other number setters, stores the value for all kernels of the program; nothing reaches
// the backend until Dispatch. If the parameter is refused, the earlier value stays.
void ComputeDevice::SetInt(ComputeProgramId program, std::string_view name, int value) {
  if (const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Int); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetInt(ComputeProgramId program, ComputeParameterSlot slot, int value) {
  if (const SlotToSet to = FindSlotToSet(program, slot, ComputeParameterKind::Int); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

namespace {

// As GL takes an array: the declared length at most.
std::span<const int> DeclaredLength(std::span<const int> values, const ComputeParameter& parameter) {
  // Six values for an array declared with 4 keep the first 4, and three values stay three. A
  // negative declared size counts as 0.
  return values.first(std::min(values.size(), static_cast<size_t>(std::max(parameter.arraySize, 0))));
}

}  // namespace

// The values are copied, so the caller's array may go away after the call.
void ComputeDevice::SetInts(ComputeProgramId program, std::string_view name, std::span<const int> values) {
  if (const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::IntArray); to.state) {
    const auto at = static_cast<size_t>(to.slot);
    StoreNumber(to.state->numbers[at], DeclaredLength(values, to.state->source->parameters[at]));
  }
}

// Cuts the array to its declared length just like the form that takes a name.
void ComputeDevice::SetInts(ComputeProgramId program, ComputeParameterSlot slot, std::span<const int> values) {
  if (const SlotToSet to = FindSlotToSet(program, slot, ComputeParameterKind::IntArray); to.state) {
    const auto at = static_cast<size_t>(to.slot);
    StoreNumber(to.state->numbers[at], DeclaredLength(values, to.state->source->parameters[at]));
  }
}

void ComputeDevice::SetFloat(ComputeProgramId program, std::string_view name, float value) {
  if (const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Float); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetFloat(ComputeProgramId program, ComputeParameterSlot slot, float value) {
  if (const SlotToSet to = FindSlotToSet(program, slot, ComputeParameterKind::Float); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetBool(ComputeProgramId program, std::string_view name, bool value) {
  if (const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Bool); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetBool(ComputeProgramId program, ComputeParameterSlot slot, bool value) {
  if (const SlotToSet to = FindSlotToSet(program, slot, ComputeParameterKind::Bool); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetVector(ComputeProgramId program, std::string_view name, Vec4 value) {
  if (const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Vector); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

void ComputeDevice::SetVector(ComputeProgramId program, ComputeParameterSlot slot, Vec4 value) {
  if (const SlotToSet to = FindSlotToSet(program, slot, ComputeParameterKind::Vector); to.state) {
    StoreNumber(to.state->numbers[static_cast<size_t>(to.slot)], value);
  }
}

// Bindings belong to one kernel, unlike numbers: a buffer that two kernels use must be set for
// both. A refused call leaves the earlier binding in place.
void ComputeDevice::SetBuffer(ComputeProgramId program, int kernel, std::string_view name, ComputeBufferId buffer) {
  const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Buffer);
  ProgramState* state = to.state;
  if (!state) return;
  if (kernel < 0 || kernel >= static_cast<int>(state->source->kernels.size())) {
    LogError("SetBuffer \"" + OneLineText(name) + "\": compute program \"" + OneLineText(state->source->name) +
             "\" has no kernel " + FormatInt(kernel));
    return;
  }
  // Keeps ids without a buffer out of the table, where Dispatch takes any value other than 0 as
  // set.
  if (buffers_.count(buffer) == 0) {
    LogError("SetBuffer \"" + OneLineText(name) + "\": no buffer " + FormatInt(buffer));
    return;
  }
  state->BoundAt(kernel, to.slot) = buffer;
}

// Binds for one kernel like SetBuffer, and also checks that the image suits the declaration, as an
// image carries a dimension and a format.
void ComputeDevice::SetImage(ComputeProgramId program, int kernel, std::string_view name, ComputeImageId image) {
  const SlotToSet to = FindSlotToSet(program, name, ComputeParameterKind::Image);
  ProgramState* state = to.state;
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
  const ComputeParameter& declared = state->source->parameters[static_cast<size_t>(to.slot)];
  const bool is3D = found->second.dimension == ImageDimension::Image3D;
  // Applies to images and samplers alike: a 2D image cannot fill a 3D parameter, nor the reverse.
  if (declared.is3D != is3D) {
    LogError("SetImage \"" + OneLineText(name) + "\": the kernel declares a " +
             (is3D ? std::string("2D image, not a 3D one") : std::string("3D image, not a 2D one")));
    return;
  }
  // Only image parameters are bound to a declared format; a sampler accepts either kind of texel.
  if (declared.kind == ComputeParameterKind::Image && declared.format != found->second.format) {
    LogError("SetImage \"" + OneLineText(name) + "\": the kernel declares another format than the image's");
    return;
  }
  state->BoundAt(kernel, to.slot) = image;
}

// ---- buffers ----

ComputeBufferId ComputeDevice::CreateBuffer(int count, int stride, ComputeBufferKind kind) {
  // The size is computed in 64 bits: 70000 elements of 40000 bytes make 2.8 billion, too much for
  // an int, and are refused by the limit instead of wrapping round.
  if (count <= 0 || stride <= 0 || stride % 4 != 0 || static_cast<long long>(count) * stride > kMaxBufferBytes) {
    LogError("CreateBuffer: cannot make " + FormatInt(count) + " elements of " + FormatInt(stride) +
             " bytes (a positive count, a stride that is a positive multiple of 4)");
    return 0;
  }
  // The buffer must hold at least one whole argument record; how it is divided into elements does
  // not matter.
  if (kind == ComputeBufferKind::IndirectArguments &&
      static_cast<long long>(count) * stride < static_cast<long long>(sizeof(IndexedIndirectArguments))) {
    LogError("CreateBuffer: indirect arguments need at least 20 bytes");
    return 0;
  }
  // Taken from the counter that images use as well, so a buffer and an image do not share an id.
  // The binding table mixes both and relies on this.
  const ComputeBufferId id = nextId_++;
  const BufferInfo info{count, stride, kind};
  buffers_.emplace(id, info);
  MakeBuffer(id, info);
  return id;
}

// Writes whole elements only, and only inside the buffer. With 10 elements of 16 bytes, 32 bytes
// from element 8 just fit (8 + 2 = 10); from element 9 they are refused and nothing is written.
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
  // The backend wants an offset in bytes: element 8 of 16 bytes starts at 128. An empty span
  // succeeds without reaching it.
  if (!bytes.empty()) WriteBuffer(buffer, static_cast<size_t>(firstElement) * stride, bytes);
  return true;
}

// Copies the whole source. Only total sizes are compared, so strides may differ and the target may
// be larger: 4 x 16 bytes fit into 32 x 4.
bool ComputeDevice::CopyBuffer(ComputeBufferId source, ComputeBufferId target) {
  const BufferInfo* from = FindBuffer(source);
  const BufferInfo* to = FindBuffer(target);
  if (!from || !to) {
    // Names the missing buffer, or the source if both are missing.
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

// Forgetting the record first makes a second release do nothing. After this, a kernel that used
// the buffer counts as unset and Dispatch refuses it until another is bound.
void ComputeDevice::ReleaseBuffer(ComputeBufferId buffer) {
  if (buffers_.erase(buffer) == 0) return;
  // Bindings that still name it would bind nothing: drop them.
  for (auto& [id, state] : programs_) std::replace(state.bound.begin(), state.bound.end(), buffer, 0u);
  DropBuffer(buffer);
}

bool ComputeDevice::IsBufferValid(ComputeBufferId buffer) const { return buffers_.count(buffer) != 0; }

const ComputeDevice::BufferInfo* ComputeDevice::FindBuffer(ComputeBufferId buffer) const {
  const auto found = buffers_.find(buffer);
  return found == buffers_.end() ? nullptr : &found->second;
}

// 0 for an unknown buffer, which no existing buffer can have, since CreateBuffer refuses empty
// ones.
int ComputeDevice::BufferCount(ComputeBufferId buffer) const {
  const BufferInfo* info = FindBuffer(buffer);
  return info ? info->count : 0;
}

int ComputeDevice::BufferStride(ComputeBufferId buffer) const {
  const BufferInfo* info = FindBuffer(buffer);
  return info ? info->stride : 0;
}

// An unknown buffer also gives Structured; ask IsBufferValid to tell the two apart.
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
  // The descriptor is kept because SetImage and WriteImage check against it later.
  const ComputeImageId id = nextId_++;
  images_.emplace(id, descriptor);
  MakeImage(id, descriptor);
  return id;
}

// Replaces the whole image; there is no partial write.
bool ComputeDevice::WriteImage(ComputeImageId image, std::span<const float> texels) {
  const auto found = images_.find(image);
  if (found == images_.end()) {
    LogError("WriteImage: no image " + FormatInt(image));
    return false;
  }
  const ComputeImageDescriptor& d = found->second;
  // 4 x 4 x 1 texels need 16 floats in R32F and 64 in a format with four channels.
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

// Returns the texels from the call itself, with no request to poll as for buffers. An unknown
// image gives an empty vector.
std::vector<float> ComputeDevice::ReadImage(ComputeImageId image) {
  if (images_.count(image) == 0) {
    LogError("ReadImage: no image " + FormatInt(image));
    return {};
  }
  return ReadImageTexels(image);
}

void ComputeDevice::ReleaseImage(ComputeImageId image) {
  if (images_.erase(image) == 0) return;
  // Clears the image from the bindings of all programs, so their kernels count as unset. Buffers
  // draw from the same id counter, so no buffer binding is hit.
  for (auto& [id, state] : programs_) std::replace(state.bound.begin(), state.bound.end(), image, 0u);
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
  // Returns true only if the work was handed to the backend. The checks run from cheap to
  // detailed, and the first failure ends the call.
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
    // 0 is within the range and is dealt with below; only negative or too large counts are errors.
    if (count < 0 || count > kMaxGroupCount) {
      LogError("Dispatch of \"" + OneLineText(state->source->name) + "\": group counts must be 0.." +
               FormatInt(kMaxGroupCount) + ", not " + FormatInt(count));
      return false;
    }
  }
  // No groups along one axis means no work at all, which is not an error, so nothing is logged.
  if (groupsX == 0 || groupsY == 0 || groupsZ == 0) return false;
  // A kernel never runs with a buffer or image it uses left unset: the GPU
  // would read and write whatever is bound there.
  const ComputeKernel& code = state->source->kernels[static_cast<size_t>(kernel)];
  // A binding reads as 0 if it was not set for this very kernel, if its buffer or image has since
  // been released, or if the name has no parameter.
  for (const std::string& used : code.uses) {
    if (state->Bound(kernel, state->Slot(used)) != 0) continue;
    ReportOnce(program, "#unset " + FormatInt(kernel) + " " + used,
               "Dispatch of \"" + OneLineText(state->source->name) + "\" kernel " + FormatInt(kernel) + " (" +
                   OneLineText(code.name) + "): \"" + OneLineText(used) + "\" is not set; nothing runs");
    return false;
  }
  RunDispatch(*state, kernel, groups);
  // Counts accepted dispatches only; EndFrame publishes the sum.
  ++dispatchesThisFrame_;
  return true;
}

// Fences have their own counter, and the rising ids put them in the order of insertion, which
// FenceDone relies on.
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
  // A fence inserted when framesEnded_ is 10 is not done before it reaches 10 + kReadbackFrames,
  // even if the GPU has signalled sooner.
  if (framesEnded_ < found->second + static_cast<std::uint64_t>(kReadbackFrames)) return false;
  if (!FenceSignalled(fence)) return false;
  // Drops this fence and the earlier ones, as they must be done too. With 3, 4 and 5 listed,
  // finding 5 done erases all three, and asking for 3 later gives true because it is below
  // nextFence_.
  fenceFrames_.erase(fenceFrames_.begin(), std::next(found));
  return true;
}

namespace {

// The live record of the read-back in a list of them (const or not); null
// for none.
template <typename Records>
auto FindRecord(Records& records, ReadbackId readback) -> decltype(&records.front()) {
  // 0 marks a record that is free for reuse, so a search for it must not find one.
  if (readback == 0) return nullptr;
  const auto found =
      std::find_if(records.begin(), records.end(), [readback](const auto& r) { return r.id == readback; });
  return found == records.end() ? nullptr : &*found;
}

}  // namespace

ComputeDevice::Readback* ComputeDevice::FindReadback(ReadbackId readback) { return FindRecord(readbacks_, readback); }

const ComputeDevice::Readback* ComputeDevice::FindReadback(ReadbackId readback) const {
  return FindRecord(readbacks_, readback);
}

// Starts the copy and returns at once; the caller then polls ReadbackDone and finally calls
// ReleaseReadback.
ReadbackId ComputeDevice::RequestReadback(ComputeBufferId buffer) {
  if (buffers_.count(buffer) == 0) {
    LogError("RequestReadback: no buffer " + FormatInt(buffer));
    return 0;
  }
  const ReadbackId id = nextId_++;
  // A released record's storage takes the copy, so a steady cycle of
  // requests allocates nothing.
  auto free = std::find_if(readbacks_.begin(), readbacks_.end(), [](const Readback& r) { return r.id == 0; });
  // The list grows only when no record is free, so it is as long as the most read-backs ever held
  // at one time.
  if (free == readbacks_.end()) free = readbacks_.emplace(readbacks_.end());
  free->id = id;
  free->done = false;
  // ReadbackDone measures its minimum wait from here.
  free->requestedAt = framesEnded_;
  free->data.clear();
  StartReadback(id, buffer, free->data);
  return id;
}

// Must be polled: this call is what moves a read-back from pending to done. An unknown or released
// id gives false, so a loop waiting on one would not end.
bool ComputeDevice::ReadbackDone(ReadbackId readback) {
  Readback* r = FindReadback(readback);
  if (r == nullptr) return false;
  if (r->done) return true;
  if (framesEnded_ < r->requestedAt + static_cast<std::uint64_t>(kReadbackFrames)) return false;
  if (!PollReadback(readback, r->data)) return false;
  // Remembered so that later calls neither poll the backend nor count the read-back again.
  r->done = true;
  ++stats_.readbacksCompleted;
  return true;
}

// A view into the record's storage, not a copy. Do not use it after the read-back is released,
// because the next request may write there. Empty while the read-back is pending, so check
// ReadbackDone first.
std::span<const std::byte> ComputeDevice::ReadbackData(ReadbackId readback) const {
  const Readback* r = FindReadback(readback);
  if (r == nullptr || !r->done) return {};
  return r->data;
}

std::vector<std::uint32_t> ComputeDevice::ReadbackUints(ReadbackId readback) const {
  const std::span<const std::byte> bytes = ReadbackData(readback);
  // Rounds down: 10 bytes give 2 values and the last 2 bytes are left out.
  std::vector<std::uint32_t> values(bytes.size() / sizeof(std::uint32_t));
  // memcpy makes no demand on the alignment of the bytes. The test avoids calling it with the null
  // pointers an empty span and vector may have.
  if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(std::uint32_t));
  return values;
}

void ComputeDevice::ReleaseReadback(ReadbackId readback) {
  Readback* r = FindReadback(readback);
  if (r == nullptr) return;
  // While the copy is pending the backend still has work to forget; a finished one needs nothing
  // more from it.
  if (!r->done) DropReadback(readback);
  // Frees the record but keeps its storage for the next request.
  r->id = 0;
  r->done = false;
}

// Counts what ReadbackDone has not yet reported done, so a copy that has arrived but was not
// polled is still pending.
int ComputeDevice::pendingReadbacks() const {
  return static_cast<int>(
      std::count_if(readbacks_.begin(), readbacks_.end(), [](const Readback& r) { return r.id != 0 && !r.done; }));
}

// Counts finished read-backs too, until they are released.
int ComputeDevice::liveReadbackCount() const {
  return static_cast<int>(
      std::count_if(readbacks_.begin(), readbacks_.end(), [](const Readback& r) { return r.id != 0; }));
}

// Call once per frame, after its work: fences and read-backs wait on this count and would not
// finish without it. The backend is told first, while framesEnded_ still has the ending frame's
// value.
void ComputeDevice::EndFrame() {
  FrameEnded();
  ++framesEnded_;
  // The sum stays readable through the next frame while a new one is counted from 0.
  stats_.dispatches = dispatchesThisFrame_;
  dispatchesThisFrame_ = 0;
}

}  // namespace fc
