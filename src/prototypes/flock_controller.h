#pragma once
// A 3-D flock: at scene start it creates flockSize members from its
// template at its own pose, and each frame it keeps the flock's mean local
// position and mean velocity. The members steer by five weighted rules.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"

namespace fc {

class Flock;
class GameObject;

struct FlockControllerSettings {
  float minVelocity = 1.0f;
  float maxVelocity = 8.0f;
  int flockSize = 20;
  int centerWeight = 1;
  int velocityWeight = 1;
  int separationWeight = 1;
  int followWeight = 1;
  int randomizeWeight = 1;
};

class FlockController : public Component, public FlockControllerSettings {
 public:
  static constexpr const char* kTypeName = "FlockController";

  FlockController() = default;
  explicit FlockController(const FlockControllerSettings& settings) : FlockControllerSettings(settings) {}

  Template memberTemplate;  // carries a Flock with its Rigidbody
  GameObject* target = nullptr;

  Vec3 flockCenter;
  Vec3 flockVelocity;
  std::vector<Flock*> flockList;

  void Start() override;
  void Update() override;
};

}  // namespace fc
