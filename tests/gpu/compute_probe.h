#pragma once
// A compute program for the toolkit's bookkeeping tests, run on the CPU
// device: its one kernel's twin records what a dispatch saw (the groups,
// the numbers set by name, the sizes of the buffers bound), so a test can
// check what the toolkit set and bound.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/render/compute_program.h"
#include "platform/render/cpu/cpu_kernels.h"

namespace fc::testing {

struct ProbeRecord {
  std::array<int, 3> groups{};
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
  std::map<std::string, bool> bools;
  std::map<std::string, Vec4> vectors;
  std::map<std::string, std::vector<float>> buffers;  // bound buffers' floats
};

inline std::optional<ProbeRecord>& LastProbe() {
  static std::optional<ProbeRecord> last;
  return last;
}

// The program's parameters: "count" and the fields of the settings the
// SetParams tests use, under the prefix "a" and suffix "b".
inline ComputeProgramSource ProbeProgram(int groupSizeX = 64) {
  const std::string text = R"(
uniform int count;
uniform float aspeedb;
uniform int acountb;
uniform bool aenabledb;
uniform vec4 aflatb;
uniform vec4 aspotb;
uniform vec4 atintb;
uniform int asharedb;
uniform float speed;
layout(std430, binding = 0) buffer data { float values[]; };
layout(std430, binding = 1) buffer other { float moreValues[]; };
#pragma kernel Probe )" + std::to_string(groupSizeX) +
                           R"( 1 1
void main() {}
)";
  std::string error;
  std::optional<ComputeProgramSource> source = ParseComputeProgram("Probe", text, &error);
  EXPECT_TRUE(source) << error;
  RegisterCpuKernel("Probe", 0, [](CpuDispatch& d) {
    ProbeRecord record;
    record.groups = d.groups();
    for (const char* name : {"count", "acountb", "asharedb"}) record.ints[name] = d.Int(name);
    for (const char* name : {"aspeedb", "speed"}) record.floats[name] = d.Float(name);
    record.bools["aenabledb"] = d.Bool("aenabledb");
    for (const char* name : {"aflatb", "aspotb", "atintb"}) record.vectors[name] = d.Vector(name);
    for (const char* name : {"data", "other"}) {
      const std::span<float> values = d.Buffer<float>(name);
      record.buffers[name] = std::vector<float>(values.begin(), values.end());
    }
    LastProbe() = record;
  });
  return source.value_or(ComputeProgramSource{});
}

}  // namespace fc::testing
