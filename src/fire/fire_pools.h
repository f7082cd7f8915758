#pragma once
// The pools of fires, fire groups and burn marks.

#include "fire/black_skid_mark.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "util/object_pool.h"

namespace fc {

class FiresObjectPool : public ObjectPool<FlameObject> {};
class FireGroupObjectPool : public ObjectPool<FlameGroup> {};
class BlackSkidMarkObjectPool : public ObjectPool<BlackSkidMark> {};

}  // namespace fc
