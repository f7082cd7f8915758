#pragma once
// The water-stream tiers of the fire-fighter. A tier is a set of streams
// thrown together; each stream is a pair of heads flying from its muzzle
// point to its end point. Some streams have a follower: a second wave along
// the same path, launched as the first nears its end. The heads, emitters
// and head-0 colliders are copies of the fire-fighter's two template heads,
// filled in when the scene starts.

#include <array>
#include <vector>

namespace fc {

class Collider;
class GameObject;
class ParticleSystem;

struct PowerShootObject {
  Collider* waterCollider = nullptr;    // the collider of head 0
  GameObject* shootPoint = nullptr;     // muzzle point; heads start here
  GameObject* shootEndPoint = nullptr;  // heads fly here
  std::array<GameObject*, 2> waterShootingPistols{};
  std::array<ParticleSystem*, 2> particleSystems{};
  GameObject* parentTransform = nullptr;
};

struct FollowerPowerShootObject {
  Collider* waterCollider = nullptr;
  std::array<GameObject*, 2> waterShootingPistols{};
  std::array<ParticleSystem*, 2> particleSystems{};
};

struct PowerShootObjectContainer {
  PowerShootObject MainPowerShootObject;
  FollowerPowerShootObject followingPowerShootObject;
  bool shouldHaveFollower = false;
};

struct PowerShootObjects {
  std::vector<PowerShootObjectContainer> AllPowerShooter;  // firing order; the first leads
  bool isHavingFollower = false;
};

}  // namespace fc
