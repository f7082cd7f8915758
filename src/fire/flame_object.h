#pragma once
// A single fire on the floor. Pooled by FiresObjectPool.

#include "platform/core/component.h"

namespace fc {

class FlameObject : public Component {
 public:
  static constexpr const char* kTypeName = "FlameObject";
};

}  // namespace fc
