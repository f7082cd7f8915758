#pragma once
// A burn mark left on the floor by a fire. Pooled by BlackSkidMarkObjectPool.

#include "platform/core/component.h"

namespace fc {

class BlackSkidMark : public Component {
 public:
  static constexpr const char* kTypeName = "BlackSkidMark";
};

}  // namespace fc
