#pragma once
// The C++ twins of the dust program's kernels ("Dust": InitDust 0,
// UpdateDust 1), which the CPU compute device runs in place of the GLSL
// ones in assets/shaders/Dust.compute.glsl, with the same law.

namespace fc {

inline constexpr const char* kDustProgramName = "Dust";

// Registers the twins; once per process, later calls do nothing.
void RegisterDustCpuKernels();

}  // namespace fc
