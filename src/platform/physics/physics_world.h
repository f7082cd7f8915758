#pragma once
// The physics world of a scene (rigid bodies, colliders, triggers) and its
// queries. The program adds it with scene.AddSystem<PhysicsWorld>();
// components reach it with scene().system<PhysicsWorld>(). Colliders and
// Rigidbodies join it by themselves when they are enabled.
//
// Each physics step (FixedStep, run by the scene after the components'
// FixedUpdate):
//   1. queued MovePosition / MoveRotation are written to the Transforms;
//   2. static colliders, triggers and kinematic bodies take their
//      Transform's pose; a dynamic body whose Transform was set by code
//      since the last step is placed there; queued forces are applied;
//   3. the simulation advances by exactly one fixed step;
//   4. dynamic bodies' poses are written to their Transforms;
//   5. contact events are delivered (see below).
//
// Who meets whom. Two colliders meet when their layers collide by the
// layer matrix (all pairs do by default), they do not belong to the same
// Rigidbody, and at least one of them is a trigger or belongs to a
// Rigidbody: two static solid colliders never meet. Static triggers do meet
// static colliders, so a trigger moved by code needs no Rigidbody.
//
// Events. A pair starts touching when their shapes touch or overlap (a real
// shape test, not bounding boxes) and stops when they part. A pair with a
// trigger in it gets OnTriggerEnter once when it starts and OnTriggerExit
// once when it stops; two solid colliders get OnCollisionEnter once when they
// start. Each event goes to every enabled component of both objects (and of
// the Rigidbody's object, when the Rigidbody sits on an ancestor of the
// collider), with the other collider as the argument; components of objects
// being destroyed hear nothing. In a step, exits come first, then entries,
// each in the order the colliders joined the world.
//
// Contacts are those of the poses a step starts with: a dynamic body's
// Transform already shows the pose after the step when its events come. A
// solid pair resting on each other stays one contact while the shapes stay
// within 0.01 of touching, since the solver lets resting bodies bob by a
// hair; trigger pairs part as soon as the shapes do. Bodies never sleep.
//
// Leaving. A collider that is disabled, or whose object is deactivated or
// destroyed, leaves the world silently: nobody gets an exit for the pairs it
// was in. When it comes back while still overlapping, the pair enters again.
// An object counts as gone as soon as its destruction is asked for, though it
// goes only at the end of the frame. A callback may disable colliders or
// deactivate and destroy objects: the events still to come for a pair with a
// collider that has gone are dropped, also the rest of the event being
// delivered.
//
// Layers outside 0..31 count as layer 0 ("Default").

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

class BulletWorld;
class Collider;

class PhysicsWorld : public SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Acceleration of every body with useGravity; (0, -9.81, 0) by default.
  void SetGravity(Vec3 gravity);
  Vec3 gravity() const;

  // Whether objects on the two layers meet (symmetric). A layer outside
  // 0..31 is an error: it is logged and nothing changes.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // Colliders in the world whose shape touches the sphere, on a layer in
  // layerMask (bit n for layer n), triggers included unless asked otherwise,
  // in the order they joined the world. It tests the colliders' current
  // Transform poses, not those of the last step. A negative or non-finite
  // radius is logged and finds nothing.
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = 0xFFFFFFFFu,
                                       bool includeTriggers = true);

  // One physics step of fixedDeltaTime (see above). Colliders and bodies
  // that were enabled before the world was added to the scene join at the
  // first step.
  void FixedStep(Scene& scene, float fixedDeltaTime) override;

  // The engine side, used by Collider and Rigidbody.
  BulletWorld& engine() { return *engine_; }

 private:
  std::unique_ptr<BulletWorld> engine_;
};

}  // namespace fc
