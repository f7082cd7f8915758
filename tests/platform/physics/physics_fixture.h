#pragma once
// A scene with a physics world, stepped in frames of one physics step, and
// a component that writes down every contact event its object hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace fc::testing {

inline constexpr float kStep = 0.02f;

// Writes "enter <other object>", "exit <other object>" and
// "collision <other object>" for each event, and keeps the arguments.
class ContactLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(Collision& collision) override {
    Note("collision", *collision.collider);
    collisions.push_back(collision);
  }

  std::size_t Count(const std::string& entry) const {
    return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
  }

  std::vector<std::string> entries;
  std::vector<Collider*> others;
  std::vector<Collision> collisions;
  std::vector<Vec3> positionsAtEvent;  // this object's position when each event came

 private:
  void Note(const std::string& what, Collider& other) {
    entries.push_back(what + " " + other.gameObject().name());
    others.push_back(&other);
    positionsAtEvent.push_back(transform().position());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(scene.AddSystem<PhysicsWorld>()) {}

  // Frames of exactly one physics step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.Step(kStep);
  }

  GameObject& Object(const std::string& name, Vec3 at, Transform* parent = nullptr) {
    GameObject& object = scene.CreateObject(name, parent);
    object.transform().setPosition(at);
    return object;
  }

  BoxCollider& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    BoxCollider& box = Object(name, at).AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }

  SphereCollider& Sphere(const std::string& name, Vec3 at, float radius, bool trigger = false) {
    SphereCollider& sphere = Object(name, at).AddComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return sphere;
  }

  Rigidbody& Body(Collider& collider, bool kinematic, bool gravity = true) {
    Rigidbody& body = collider.gameObject().AddComponent<Rigidbody>();
    body.isKinematic = kinematic;
    body.useGravity = gravity;
    return body;
  }

  ContactLog& Log(Collider& collider) { return collider.gameObject().AddComponent<ContactLog>(); }

  Scene scene;
  PhysicsWorld& world;
};

}  // namespace fc::testing
