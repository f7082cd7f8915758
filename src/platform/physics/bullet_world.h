#pragma once
// The physics world on Bullet (internal to the physics piece): keeps the
// records of the colliders and bodies that joined, mirrors them into a
// Bullet dynamics world before each step, writes the results back and turns
// Bullet's contact manifolds into entry and exit events. PhysicsWorld's
// header describes the behaviour.

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/vec.h"
#include "platform/physics/contact_set.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/world_records.h"

namespace fc {

class Scene;
class Cloth;
struct ClothRecord;

class BulletWorld {
 public:
  BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;
  ~BulletWorld();

  // Joining and leaving (Collider and Rigidbody call these).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Cloth& cloth);
  void Remove(Cloth& cloth);
  // Whether the collider is in the world and its object is not being
  // destroyed. Safe with a pointer to a collider that is gone.
  bool Holds(const Collider* collider) const;

  void SetGravity(Vec3 gravity) { gravity_ = gravity; }
  Vec3 gravity() const { return gravity_; }
  void SetLayerCollision(int layerA, int layerB, bool collide);
  const LayerMatrix& layers() const { return layers_; }

  void Step(Scene& scene, float dt);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask, bool includeTriggers) const;

  // The meeting rules (see PhysicsWorld), asked by Bullet's callbacks.
  // Structure only: may these two objects ever meet?
  bool ObjectsMayMeet(const btCollisionObject& a, const btCollisionObject& b) const;
  // Asked before Bullet keeps a broadphase pair: the structure rule, and for
  // two colliders with objects of their own (triggers, colliders without a
  // body) also the layers they were built on. A layer change rebuilds the
  // collider and a rule turned on rebuilds every such collider, so a pair
  // dropped here is found again as soon as it may meet; pairs the layers
  // rule out (fires among fires) then cost nothing in a step.
  bool PairMayBeKept(const btCollisionObject& a, const btCollisionObject& b) const;
  // Everything, for two colliders as they are now.
  bool CollidersMeet(const ColliderRecord& a, const ColliderRecord& b) const;

 private:
  // One side of a Bullet object pair: a collider's own object or a body.
  struct Side {
    ColliderRecord* collider = nullptr;
    BodyRecord* body = nullptr;
    bool ours() const { return collider != nullptr || body != nullptr; }
    // The collider behind a contact point's shape index.
    ColliderRecord* ColliderAt(int childIndex) const;
  };
  static Side SideOf(const btCollisionObject& object);

  // Step, in order.
  void JoinWaiting(Scene& scene);
  void ApplyQueuedMoves();
  void SyncBodies();
  void SyncColliders();
  void SyncBodyMotion(float dt);
  void WriteBackDynamicBodies();
  void PrepareCloths(Scene& scene, float dt);
  void FinishCloths(float dt);
  void UpdateContacts();

  void BuildBody(BodyRecord& record);
  void DestroyBody(BodyRecord& record);
  void BuildCollider(ColliderRecord& record, BodyRecord* owner, const ColliderShape& shape);
  void TearDownCollider(ColliderRecord& record);
  void UpdateMass(BodyRecord& record);
  ColliderRecord* FindCollider(std::uint64_t id) const;
  // The collider if it is in the world and its object is not being destroyed.
  const ColliderRecord* Present(std::uint64_t id) const;

  // Contact delivery.
  enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
  struct Event {
    EventKind kind;
    ContactPair pair;
    Vec3 relativeVelocity;  // second's velocity minus first's
  };
  struct FoundContact {
    ContactPair pair;
    float distance = 0.0f;
    ColliderRecord* first = nullptr;
    ColliderRecord* second = nullptr;
  };
  // Lists of one step's contact pass, kept so that a steady step allocates
  // nothing.
  struct ContactScratch {
    std::vector<FoundContact> found;
    std::vector<ContactPair> touching;
    std::vector<Event> events;
  };
  Vec3 VelocityOf(const ColliderRecord& record) const;
  void Deliver(const Event& event);
  void DeliverToSide(std::uint64_t selfId, std::uint64_t otherId, const Event& event, bool selfIsFirst);

  btDefaultCollisionConfiguration configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  // A soft-rigid world, so that cloths step with the bodies; with no cloth
  // in it, it steps exactly as a plain rigid-body world.
  std::unique_ptr<btSoftRigidDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // in joining order
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::unordered_map<std::uint64_t, ColliderRecord*> collidersById_;
  std::unordered_map<const Collider*, ColliderRecord*> collidersByComponent_;
  std::vector<std::unique_ptr<ClothRecord>> cloths_;  // in joining order
  // Records and map entries of colliders and bodies that left, kept for the
  // next to join: objects switched off and on again (thrown water, a flash)
  // then cost no allocation.
  std::vector<std::unique_ptr<ColliderRecord>> spareColliders_;
  std::vector<std::unique_ptr<BodyRecord>> spareBodies_;
  std::vector<std::unordered_map<std::uint64_t, ColliderRecord*>::node_type> spareIdNodes_;
  std::vector<std::unordered_map<const Collider*, ColliderRecord*>::node_type> spareComponentNodes_;
  ContactSet contacts_;
  ContactScratch scratch_;
  LayerMatrix layers_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::uint64_t nextId_ = 1;
  bool joinedScene_ = false;
};

}  // namespace fc
