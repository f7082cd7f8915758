/*
 * Assembles one stream head on a new scene object and returns a reference to it, with the trigger
 * sphere added only on request.
 */
#include "player/stream_head.h"

#include "platform/particles/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace fc {

GameObject& BuildStreamHead(Scene& scene, const char* name, Transform* parent, bool withTrigger,
                            const StreamHeadSettings& settings) {
  GameObject& head = scene.CreateObject(name);
  head.setLayer(settings.waterLayer);
  // Kinematic, so gravity and collisions don't push the head off its path.
  head.AddComponent<Rigidbody>().isKinematic = true;
  if (withTrigger) {
    SphereCollider& collider = head.AddComponent<SphereCollider>();
    collider.isTrigger = true;
    collider.radius = settings.radius;
  }
  if (parent != nullptr) head.transform().SetParent(parent, false);
  head.AddComponent<ParticleSystem>(settings.spray);
  return head;
}

}  // namespace fc
