#pragma once
// The compute device a run's scene works with. Runs that draw on the GPU
// (`sim --render`, `shot`, `play`) use the GL device of the render device
// that draws their frames, so kernels write the buffers the frames draw
// from; runs without one (`sim`, logic tests) get a device of their own
// that runs the kernels' C++ twins. Either way the scene's code is the
// same, and so is the timing of its read-backs.
//
//   SceneCompute compute(gpu ? &gpu->device() : nullptr);
//   compute.device().CreateProgram(...);

#include <memory>

#include "platform/render/compute_device.h"
#include "platform/render/cpu/cpu_compute_device.h"
#include "platform/render/render_device.h"

namespace fc {

class SceneCompute {
 public:
  // drawing: the render device the run draws its frames with; null for none.
  explicit SceneCompute(RenderDevice* drawing);

  ComputeDevice& device() { return *device_; }

 private:
  std::unique_ptr<CpuComputeDevice> own_;
  ComputeDevice* device_;
};

}  // namespace fc
