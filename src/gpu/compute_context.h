#pragma once
// What game code needs to run the toolkit's programs: the compute device,
// the library it loads programs from by name, and the programs already
// loaded onto that device (each loaded on first use and kept, 0 until
// then). One context per device, which must outlive it: the context
// releases the programs it loaded when it goes.
//
//   ComputeContext compute(device, library);
//   ComputeHelper::ClearRenderTexture(compute, texture);

#include "platform/render/compute_device.h"
#include "platform/render/compute_program_library.h"

namespace fc {

struct ComputeProgramCache {
  ComputeProgramId normalizeTextureCompute = 0;
  ComputeProgramId clearTextureCompute = 0;
  ComputeProgramId swizzleTextureCompute = 0;
  ComputeProgramId copy3DCompute = 0;
  ComputeProgramId copyTextureCompute = 0;
  ComputeProgramId blurCompute = 0;
};

class ComputeContext {
 public:
  // Registers the toolkit kernels' C++ twins for the CPU device (once per
  // process), so that the programs run on either device.
  ComputeContext(ComputeDevice& device, ComputeProgramLibrary& library);
  ~ComputeContext();
  ComputeContext(const ComputeContext&) = delete;
  ComputeContext& operator=(const ComputeContext&) = delete;

  ComputeDevice& device;
  ComputeProgramLibrary& library;
  ComputeProgramCache programs;
};

}  // namespace fc
