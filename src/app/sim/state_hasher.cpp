/*
 * Feeds a scene's objects to the hasher in scene order; poses are local, so moving a parent
 * changes its own entry, not its children's.
 */
#include "app/sim/state_hasher.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace fc {

void AddObjectPoses(StateHasher& h, const Scene& scene) {
  for (const auto& object : scene.objects()) {
    h.Add(object->name());
    h.Add(object->activeSelf());
    const Quat q = object->transform().localRotation();
    h.Add(object->transform().localPosition());
    h.Add(q.x), h.Add(q.y), h.Add(q.z), h.Add(q.w);
  }
}

}  // namespace fc
