/*
 * Ties loaded programs to the context's lifetime: construction registers the CPU kernels, and
 * destruction releases each cached program the device still holds valid, skipping slots left at 0.
 */
#include "gpu/compute_context.h"

#include "gpu/toolkit_cpu_kernels.h"

namespace fc {

ComputeContext::ComputeContext(ComputeDevice& computeDevice, ComputeProgramLibrary& programLibrary)
    : device(computeDevice), library(programLibrary) {
  RegisterToolkitCpuKernels();
}

ComputeContext::~ComputeContext() {
  for (ComputeProgramId program :
       {programs.normalizeTextureCompute, programs.clearTextureCompute, programs.swizzleTextureCompute,
        programs.copy3DCompute, programs.copyTextureCompute, programs.blurCompute}) {
    if (program != 0 && device.IsProgramValid(program)) device.ReleaseProgram(program);
  }
}

}  // namespace fc
