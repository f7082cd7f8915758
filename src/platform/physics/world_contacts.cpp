// The half of BulletWorld that reads Bullet's contact manifolds after a step,
// finds the pairs that started and stopped touching, and delivers the events.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace fc {

namespace {

// A resting body jitters about zero distance under the solver; a solid pair
// that touches stays touching while it is within this gap, so that it does
// not enter again at every bounce of the solver. Trigger pairs part at once.
constexpr btScalar kRestingGap = 0.01f;

}  // namespace

void BulletWorld::UpdateContacts() {
  // The step's lists keep their storage between steps.
  std::vector<FoundContact>& found = scratch_.found;
  found.clear();
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const Side side0 = SideOf(*manifold->getBody0());
    const Side side1 = SideOf(*manifold->getBody1());
    if (!side0.ours() || !side1.ours()) continue;
    for (int j = 0; j < count; ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      ColliderRecord* r0 = side0.ColliderAt(point.m_index0);
      ColliderRecord* r1 = side1.ColliderAt(point.m_index1);
      if (r0 == nullptr || r1 == nullptr || r0 == r1) continue;
      const bool swap = r1->id < r0->id;
      FoundContact contact;
      contact.first = swap ? r1 : r0;
      contact.second = swap ? r0 : r1;
      contact.pair.first = contact.first->id;
      contact.pair.second = contact.second->id;
      contact.distance = point.getDistance();
      contact.pair.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 towards body 0.
      const Vec3 normal = FromBullet(point.m_normalWorldOnB);
      contact.pair.normal = swap ? -normal : normal;
      found.push_back(contact);
    }
  }
  std::sort(found.begin(), found.end(), [](const FoundContact& a, const FoundContact& b) {
    if (!a.pair.SameColliders(b.pair)) return a.pair < b.pair;
    return a.distance < b.distance;
  });

  std::vector<ContactPair>& touching = scratch_.touching;
  touching.clear();
  for (size_t i = 0; i < found.size(); ++i) {
    if (i > 0 && found[i].pair.SameColliders(found[i - 1].pair)) continue;  // the deepest point of a pair comes first
    FoundContact& contact = found[i];
    if (!CollidersMeet(*contact.first, *contact.second)) continue;
    contact.pair.trigger = contact.first->builtAsTrigger || contact.second->builtAsTrigger;
    const bool stays = !contact.pair.trigger && contact.distance <= kRestingGap &&
                       contacts_.Contains(contact.pair.first, contact.pair.second);
    if (contact.distance <= 0 || stays) touching.push_back(contact.pair);
  }

  const ContactSet::Changes& changes = contacts_.Replace(touching);
  // Events are collected before any is delivered: a callback may make
  // colliders leave, which changes the contact set.
  std::vector<Event>& events = scratch_.events;
  events.clear();
  for (const ContactPair& pair : changes.stopped) {
    if (pair.trigger) events.push_back({EventKind::TriggerExit, pair, Vec3::Zero()});
  }
  for (const ContactPair& pair : changes.started) {
    const ColliderRecord* first = FindCollider(pair.first);
    const ColliderRecord* second = FindCollider(pair.second);
    const Vec3 relative = VelocityOf(*second) - VelocityOf(*first);
    events.push_back({pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, pair, relative});
  }
  // Callbacks may make colliders leave; each delivery checks who is still here.
  for (const Event& event : events) Deliver(event);
}

Vec3 BulletWorld::VelocityOf(const ColliderRecord& record) const {
  const BodyRecord* body = record.body;
  if (body == nullptr || !body->body) return Vec3::Zero();
  if (body->builtKinematic) return FromBullet(body->body->getLinearVelocity());
  return body->velocityBeforeStep;
}

void BulletWorld::Deliver(const Event& event) {
  DeliverToSide(event.pair.first, event.pair.second, event, true);
  DeliverToSide(event.pair.second, event.pair.first, event, false);
}

const ColliderRecord* BulletWorld::Present(std::uint64_t id) const {
  const ColliderRecord* record = FindCollider(id);
  // An object waiting for its destruction at the end of the frame counts as gone.
  if (record == nullptr || record->collider->gameObject().destroyPending()) return nullptr;
  return record;
}

void BulletWorld::DeliverToSide(std::uint64_t selfId, std::uint64_t otherId, const Event& event, bool selfIsFirst) {
  const ColliderRecord* self = Present(selfId);
  if (self == nullptr || Present(otherId) == nullptr) return;
  GameObject* own = &self->collider->gameObject();
  GameObject* bodyObject = self->body != nullptr ? &self->body->rigidbody->gameObject() : nullptr;
  if (bodyObject == own) bodyObject = nullptr;

  for (GameObject* object : {own, bodyObject}) {
    if (object == nullptr) continue;
    // By index: a callback may add components.
    for (size_t i = 0; i < object->components().size(); ++i) {
      const ColliderRecord* other = Present(otherId);
      if (Present(selfId) == nullptr || other == nullptr) return;
      if (object->destroyPending()) break;
      Component& component = *object->components()[i];
      if (!component.isActiveAndEnabled()) continue;
      switch (event.kind) {
        case EventKind::TriggerEnter:
          component.OnTriggerEnter(*other->collider);
          break;
        case EventKind::TriggerExit:
          component.OnTriggerExit(*other->collider);
          break;
        case EventKind::CollisionEnter: {
          Collision collision;
          collision.collider = other->collider;
          collision.gameObject = &other->collider->gameObject();
          collision.point = event.pair.point;
          collision.normal = selfIsFirst ? event.pair.normal : -event.pair.normal;
          collision.relativeVelocity = selfIsFirst ? event.relativeVelocity : -event.relativeVelocity;
          component.OnCollisionEnter(collision);
          break;
        }
      }
    }
  }
}

}  // namespace fc
