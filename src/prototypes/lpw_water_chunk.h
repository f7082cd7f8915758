#pragma once
// A marker component for pieces of water; it has no behaviour of its own.

#include "platform/core/component.h"

namespace fc {

class LPWWaterChunk : public Component {
 public:
  static constexpr const char* kTypeName = "LPWWaterChunk";
};

}  // namespace fc
