#pragma once
// The pools of trapped civilians and of crew members.

#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "util/object_pool.h"

namespace fc {

class WhiteFriendsObjectPool : public ObjectPool<EnemyObject> {};
// A second civilian pool type that the director does not hold.
class EnemyObjectPool : public ObjectPool<EnemyObject> {};
class FriendsObjectPool : public ObjectPool<PositionTracker> {};

}  // namespace fc
