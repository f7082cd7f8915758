#pragma once
// Conversions between the engine's math types and Bullet's (internal to the
// physics piece).

#include <btBulletDynamicsCommon.h>

#include "platform/core/quat.h"
#include "platform/core/vec.h"

namespace fc {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace fc
