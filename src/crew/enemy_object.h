#pragma once
// A trapped civilian on its crate inside a ring of fires. Pooled by
// WhiteFriendsObjectPool (and EnemyObjectPool).

#include "platform/core/component.h"

namespace fc {

class EnemyObject : public Component {
 public:
  static constexpr const char* kTypeName = "EnemyObject";
};

}  // namespace fc
