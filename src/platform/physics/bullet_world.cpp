#include "platform/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_cloth.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace fc {

namespace {

const ColliderRecord* RecordOfShape(const btCollisionShape* shape) {
  if (shape == nullptr || shape->getUserIndex() != kColliderShapeTag) return nullptr;
  return static_cast<const ColliderRecord*>(shape->getUserPointer());
}

// Per child shape of a body: layers may differ between the colliders of one
// body, so the layer rule is checked for each pair of shapes.
bool ChildShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const ColliderRecord* ra = RecordOfShape(a);
  const ColliderRecord* rb = RecordOfShape(b);
  if (ra == nullptr || rb == nullptr || ra->world != rb->world) return true;
  return ra->world->CollidersMeet(*ra, *rb);
}

// Asks the world before Bullet adds a broadphase pair.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return world_.PairMayBeKept(*a, *b);
  }

 private:
  const BulletWorld& world_;
};

// A dispatcher that checks the meeting rules of object pairs at every step
// (layers may change between steps) before Bullet tests the shapes.
class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* configuration, const BulletWorld& world)
      : btCollisionDispatcher(configuration), world_(world) {
    setNearCallback(&FilteringDispatcher::NearCallback);
  }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  const BulletWorld& world_;
  // Kept between pairs and steps, so that the trigger pairs' contact reset
  // allocates nothing once warm.
  btManifoldArray manifolds_;
};

void FilteringDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
  auto& self = static_cast<FilteringDispatcher&>(dispatcher);
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!self.world_.ObjectsMayMeet(*a, *b)) return;
  const ColliderRecord* ra =
      a->getUserIndex() == kColliderObjectTag ? static_cast<const ColliderRecord*>(a->getUserPointer()) : nullptr;
  const ColliderRecord* rb =
      b->getUserIndex() == kColliderObjectTag ? static_cast<const ColliderRecord*>(b->getUserPointer()) : nullptr;
  if (ra != nullptr && rb != nullptr && !self.world_.CollidersMeet(*ra, *rb)) return;
  if (pair.m_algorithm != nullptr && ((ra != nullptr && ra->builtAsTrigger) || (rb != nullptr && rb->builtAsTrigger))) {
    // Bullet keeps contact points from earlier steps and only drops them once
    // they drift apart; a shape that sinks deep into a trigger keeps a stale
    // point with the old normal long after it left. Triggers need no contact
    // history, so their pairs start every step afresh.
    btManifoldArray& manifolds = self.manifolds_;
    manifolds.resize(0);  // keeps the storage
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

BulletWorld::BulletWorld() {
  dispatcher_ = std::make_unique<FilteringDispatcher>(&configuration_, *this);
  world_ = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &configuration_);
  world_->setGravity(btVector3(0, 0, 0));  // each body gets its own gravity
  pairFilter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  gCompoundChildShapePairCallback = &ChildShapesMeet;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
}

BulletWorld::~BulletWorld() {
  // Components normally leave before the world goes; take down what is left.
  for (auto& record : cloths_) {
    world_->removeSoftBody(record->body.get());
    record->cloth->record_ = nullptr;
  }
  for (auto& record : colliders_) {
    TearDownCollider(*record);
    record->collider->record_ = nullptr;
  }
  for (auto& record : bodies_) {
    DestroyBody(*record);
    record->rigidbody->record_ = nullptr;
  }
}

namespace {

// A record as new: a spare one reset, or a fresh one when none is left.
template <typename Record>
std::unique_ptr<Record> TakeRecord(std::vector<std::unique_ptr<Record>>& spares) {
  if (spares.empty()) return std::make_unique<Record>();
  std::unique_ptr<Record> record = std::move(spares.back());
  spares.pop_back();
  *record = Record{};
  return record;
}

// Moves the record out of the list (keeping the others' order) into spares.
template <typename Record>
void KeepRecord(std::vector<std::unique_ptr<Record>>& records, std::vector<std::unique_ptr<Record>>& spares,
                const Record* record) {
  const auto it = std::find_if(records.begin(), records.end(),
                               [record](const std::unique_ptr<Record>& r) { return r.get() == record; });
  if (it == records.end()) return;
  spares.push_back(std::move(*it));
  records.erase(it);
}

// Puts key -> value into the map, in a spare entry when one is left.
template <typename Map>
void InsertReusing(Map& map, std::vector<typename Map::node_type>& spares, const typename Map::key_type& key,
                   typename Map::mapped_type value) {
  if (spares.empty()) {
    map[key] = value;
    return;
  }
  auto node = std::move(spares.back());
  spares.pop_back();
  node.key() = key;
  node.mapped() = value;
  map.insert(std::move(node));
}

// Takes the key out of the map and keeps its entry among the spares.
template <typename Map>
void EraseKeeping(Map& map, std::vector<typename Map::node_type>& spares, const typename Map::key_type& key) {
  if (auto node = map.extract(key)) spares.push_back(std::move(node));
}

}  // namespace

void BulletWorld::Add(Collider& collider) {
  if (collider.record_ != nullptr) return;
  auto record = TakeRecord(spareColliders_);
  record->collider = &collider;
  record->id = nextId_++;
  record->world = this;
  collider.record_ = record.get();
  InsertReusing(collidersById_, spareIdNodes_, record->id, record.get());
  InsertReusing(collidersByComponent_, spareComponentNodes_, &collider, record.get());
  colliders_.push_back(std::move(record));
}

void BulletWorld::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (record == nullptr || record->world != this) return;
  TearDownCollider(*record);
  contacts_.Forget(record->id);
  EraseKeeping(collidersById_, spareIdNodes_, record->id);
  EraseKeeping(collidersByComponent_, spareComponentNodes_, &collider);
  collider.record_ = nullptr;
  KeepRecord(colliders_, spareColliders_, record);
}

void BulletWorld::Add(Rigidbody& body) {
  if (body.record_ != nullptr) return;
  auto record = TakeRecord(spareBodies_);
  record->rigidbody = &body;
  record->id = nextId_++;
  record->world = this;
  body.record_ = record.get();
  bodies_.push_back(std::move(record));
}

void BulletWorld::Remove(Rigidbody& body) {
  BodyRecord* record = body.record_;
  if (record == nullptr) return;
  // Its colliders stay in the world; the next step gives them to another body
  // or makes them static.
  for (auto& collider : colliders_) {
    if (collider->body == record) TearDownCollider(*collider);
  }
  if (record->body) {
    body.velocity_ = FromBullet(record->body->getLinearVelocity());
    body.angularVelocity_ = FromBullet(record->body->getAngularVelocity());
  }
  DestroyBody(*record);
  body.record_ = nullptr;
  KeepRecord(bodies_, spareBodies_, record);
}

void BulletWorld::Add(Cloth& cloth) {
  if (cloth.record_ != nullptr) return;
  auto record = std::make_unique<ClothRecord>(cloth, *this, world_->getWorldInfo());
  // A cloth meets no other object: its colliders are its own pairs.
  world_->addSoftBody(record->body.get(), 0, 0);
  cloth.record_ = record.get();
  cloths_.push_back(std::move(record));
}

void BulletWorld::Remove(Cloth& cloth) {
  ClothRecord* record = cloth.record_;
  if (record == nullptr || record->world != this) return;
  world_->removeSoftBody(record->body.get());
  cloth.record_ = nullptr;
  std::erase_if(cloths_, [record](const std::unique_ptr<ClothRecord>& r) { return r.get() == record; });
}

bool BulletWorld::Holds(const Collider* collider) const {
  if (collider == nullptr) return false;
  auto it = collidersByComponent_.find(collider);
  return it != collidersByComponent_.end() && !it->second->collider->gameObject().destroyPending();
}

void BulletWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (!LayerMatrix::InRange(layerA) || !LayerMatrix::InRange(layerB)) {
    LogError("physics: layer collision " + FormatInt(layerA) + " / " + FormatInt(layerB) +
             " ignored: layers are 0..31");
    return;
  }
  const bool turnedOn = collide && !layers_.Collide(layerA, layerB);
  layers_.Set(layerA, layerB, collide);
  if (turnedOn) {
    // The broadphase dropped the pairs of these layers: colliders with
    // objects of their own are built again at the next step, which finds
    // their pairs anew.
    for (const auto& record : colliders_) {
      if (record->object) record->built = false;
    }
  }
  // Contacts found under the old rule must not linger in Bullet's manifolds.
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    dispatcher_->clearManifold(dispatcher_->getManifoldByIndexInternal(i));
  }
}

BulletWorld::Side BulletWorld::SideOf(const btCollisionObject& object) {
  Side side;
  if (object.getUserIndex() == kColliderObjectTag) {
    side.collider = static_cast<ColliderRecord*>(object.getUserPointer());
  } else if (object.getUserIndex() == kBodyObjectTag) {
    side.body = static_cast<BodyRecord*>(object.getUserPointer());
  }
  return side;
}

ColliderRecord* BulletWorld::Side::ColliderAt(int childIndex) const {
  if (collider != nullptr) return collider;
  if (body == nullptr || !body->compound) return nullptr;
  const int count = body->compound->getNumChildShapes();
  if (childIndex < 0 || childIndex >= count) {
    if (count != 1) return nullptr;
    childIndex = 0;
  }
  const btCollisionShape* child = body->compound->getChildShape(childIndex);
  if (child->getUserIndex() != kColliderShapeTag) return nullptr;
  return static_cast<ColliderRecord*>(child->getUserPointer());
}

bool BulletWorld::ObjectsMayMeet(const btCollisionObject& a, const btCollisionObject& b) const {
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (!sa.ours() || !sb.ours()) {
    // Someone else's object: Bullet's own group rule.
    const btBroadphaseProxy* pa = a.getBroadphaseHandle();
    const btBroadphaseProxy* pb = b.getBroadphaseHandle();
    if (pa == nullptr || pb == nullptr) return true;
    return (pa->m_collisionFilterGroup & pb->m_collisionFilterMask) != 0 &&
           (pb->m_collisionFilterGroup & pa->m_collisionFilterMask) != 0;
  }
  const BodyRecord* bodyA = sa.collider != nullptr ? sa.collider->body : sa.body;
  const BodyRecord* bodyB = sb.collider != nullptr ? sb.collider->body : sb.body;
  if (bodyA != nullptr && bodyA == bodyB) return false;
  if (sa.collider != nullptr && sb.collider != nullptr && bodyA == nullptr && bodyB == nullptr &&
      !sa.collider->builtAsTrigger && !sb.collider->builtAsTrigger) {
    return false;  // two static solid colliders
  }
  return true;
}

bool BulletWorld::PairMayBeKept(const btCollisionObject& a, const btCollisionObject& b) const {
  if (!ObjectsMayMeet(a, b)) return false;
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (sa.collider == nullptr || sb.collider == nullptr) return true;
  return layers_.Collide(sa.collider->builtLayer, sb.collider->builtLayer);
}

bool BulletWorld::CollidersMeet(const ColliderRecord& a, const ColliderRecord& b) const {
  if (a.body != nullptr && a.body == b.body) return false;
  if (a.body == nullptr && b.body == nullptr && !a.builtAsTrigger && !b.builtAsTrigger) return false;
  return layers_.Collide(a.collider->gameObject().layer(), b.collider->gameObject().layer());
}

ColliderRecord* BulletWorld::FindCollider(std::uint64_t id) const {
  auto it = collidersById_.find(id);
  return it == collidersById_.end() ? nullptr : it->second;
}

std::vector<Collider*> BulletWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                                  bool includeTriggers) const {
  std::vector<Collider*> found;
  if (!std::isfinite(radius) || radius < 0.0f) {
    LogError("physics: OverlapSphere radius must be a number >= 0, got " + FormatFloat(radius));
    return found;
  }
  for (const auto& record : colliders_) {
    Collider& collider = *record->collider;
    if (collider.gameObject().destroyPending()) continue;
    if (!includeTriggers && collider.isTrigger) continue;
    if ((layerMask & LayerMatrix::Bit(collider.gameObject().layer())) == 0) continue;
    if (Vec3::Distance(collider.ClosestPoint(centre), centre) <= radius) found.push_back(&collider);
  }
  return found;
}

}  // namespace fc
