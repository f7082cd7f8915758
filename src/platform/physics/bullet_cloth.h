#pragma once
// A cloth as the physics world keeps it (internal to the physics piece): the
// Bullet soft body built from the cloth's settings, which nodes are pinned
// and where they sit on the cloth's Transform. Cloth's header describes the
// behaviour; BulletWorld calls the step hooks around each simulation step.

#include <BulletSoftBody/btSoftBody.h>

#include <memory>
#include <vector>

#include "platform/core/vec.h"
#include "platform/physics/cloth.h"

namespace fc {

class BulletWorld;
class Random;
class Rigidbody;

struct ClothRecord {
  Cloth* cloth = nullptr;
  BulletWorld* world = nullptr;
  ClothSettings settings;  // as built (usable)
  std::unique_ptr<btSoftBody> body;
  std::vector<int> pinned;       // node indices
  std::vector<Vec3> pinnedRest;  // their places in the cloth object's space

  // Builds the soft body hanging from the cloth's Transform as it is now.
  ClothRecord(Cloth& owner, BulletWorld& ownerWorld, btSoftBodyWorldInfo& info);

  Vec3 NodePosition(int index) const;
  Vec3 NodeVelocity(int index) const;

  // Before the simulation step: the forces of the step on the free nodes and
  // the velocity that carries the pinned ones with their body.
  void BeforeStep(float dt, Random& random);
  // After it: pinned nodes onto their places on the Transform's new pose,
  // then the free nodes out of the colliders.
  void AfterStep(float dt);

 private:
  void CollideWith(Vec3 centre, float radius);
  void CollideWith(Vec3 centreA, float radiusA, Vec3 centreB, float radiusB);
  void Settle(btSoftBody::Node& node, Vec3 point, Vec3 normal);
};

}  // namespace fc
