#pragma once
// A flat flock: at scene start it creates flockSize members from its
// template at random points of its 2-D box collider's bounds, and each frame
// it keeps the flock's mean local position and mean 2-D velocity, which the
// members steer by.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"

namespace fc {

class GameObject;

struct BoidControllerSettings {
  float minVelocity = 5.0f;
  float maxVelocity = 20.0f;
  float randomness = 1.0f;  // weight of the random pull
  int flockSize = 20;
};

class BoidController : public Component, public BoidControllerSettings {
 public:
  static constexpr const char* kTypeName = "BoidController";

  BoidController() = default;
  explicit BoidController(const BoidControllerSettings& settings) : BoidControllerSettings(settings) {}

  Template memberTemplate;  // carries a BoidFlocking and a Rigidbody2D
  GameObject* chasee = nullptr;

  Vec3 flockCenter;
  Vec3 flockVelocity;  // z is 0
  std::vector<GameObject*> boids;

  void Start() override;
  void Update() override;
};

}  // namespace fc
