// Mutated compute program files: a parsed program with at least one
// kernel of group sizes in range, distinct kernel and parameter names, and
// bindings of their own; or one error line, nothing else.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/render/compute_program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<fc::ComputeProgramSource> source = fc::ParseComputeProgram("fuzzed", text, &error);
  if (!source) {
    fc::fuzz::CheckOneLine(error);
    return 0;
  }
  FUZZ_CHECK(!source->kernels.empty());
  for (const fc::ComputeKernel& kernel : source->kernels) {
    FUZZ_CHECK(!kernel.name.empty() && kernel.firstLine >= 1);
    FUZZ_CHECK(source->FindKernel(kernel.name) == static_cast<int>(&kernel - source->kernels.data()));
    const fc::ThreadGroupSize g = kernel.groupSize;
    FUZZ_CHECK(g.x >= 1 && g.y >= 1 && g.z >= 1 && g.x * g.y * g.z <= fc::kMaxGroupThreads);
    FUZZ_CHECK(g.x <= fc::kMaxGroupSizeXY && g.y <= fc::kMaxGroupSizeXY && g.z <= fc::kMaxGroupSizeZ);
    const std::string shader = fc::KernelShaderText(*source, static_cast<int>(&kernel - source->kernels.data()));
    FUZZ_CHECK(shader.rfind("#version 310 es\n", 0) == 0);
  }
  for (const fc::ComputeParameter& p : source->parameters) {
    FUZZ_CHECK(source->FindParameter(p.name) == &p);
    const bool bound = p.kind == fc::ComputeParameterKind::Buffer || p.kind == fc::ComputeParameterKind::Image;
    FUZZ_CHECK(!bound || p.binding >= 0);
    for (const fc::ComputeParameter& other : source->parameters) {
      FUZZ_CHECK(&other == &p || !bound || other.kind != p.kind || other.binding != p.binding);
    }
  }
  return 0;
}
