#pragma once
// What a component hears in OnCollisionEnter: the collider it met and where.

#include "platform/core/vec.h"

namespace fc {

class Collider;
class GameObject;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Vec3 point;                        // world point of the deepest contact
  Vec3 normal;                       // unit contact normal, pointing from the other collider towards this one
  // The other collider's velocity minus this one's, just before the contact:
  // a ball landing on a still floor sees the floor coming up (+y).
  Vec3 relativeVelocity;
};

}  // namespace fc
