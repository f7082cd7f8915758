/*
 * Picks the compute device: the drawing device's own, merely borrowed, or a CPU one owned here.
 */
#include "app/view/scene_compute.h"

namespace fc {

SceneCompute::SceneCompute(RenderDevice* drawing) {
  if (drawing != nullptr) {
    device_ = &drawing->compute();
    return;
  }
  own_ = std::make_unique<CpuComputeDevice>();
  device_ = own_.get();
}

}  // namespace fc
