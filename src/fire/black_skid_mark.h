#pragma once
// A burn mark left on the floor by a fire: an emitter that plays one cycle.
// Pooled by BlackSkidMarkObjectPool.

#include "platform/core/component.h"

namespace fc {

class ParticleSystem;

class BlackSkidMark : public Component {
 public:
  static constexpr const char* kTypeName = "BlackSkidMark";

  ParticleSystem* particleBlack = nullptr;  // the mark's emitter
};

}  // namespace fc
