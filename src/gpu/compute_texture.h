#pragma once
// A read-write texture the toolkit makes and reuses: the device's image and
// the name it was last given. An image of 0 is an empty slot.

#include <string>

#include "platform/render/compute_device.h"

namespace fc {

struct ComputeTexture {
  ComputeImageId image = 0;
  std::string name;
};

}  // namespace fc
