#pragma once
// The C++ twins of the toolkit's programs ("Copy3D", "CopyTexture",
// "Swizzle", "ClearTexture", "NormalizeTexture", "Blur"), which the CPU
// compute device runs in place of their GLSL kernels, with the same law.

namespace fc {

// Registers the twins; once per process, later calls do nothing.
void RegisterToolkitCpuKernels();

}  // namespace fc
