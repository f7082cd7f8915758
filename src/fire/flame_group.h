#pragma once
// A group of fires that moves as one. Pooled by FireGroupObjectPool.

#include "platform/core/component.h"

namespace fc {

class FlameGroup : public Component {
 public:
  static constexpr const char* kTypeName = "FlameGroup";
};

}  // namespace fc
